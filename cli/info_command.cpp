#include "cli/info_command.h"

#include <optional>

#include "device/device_identity.h"
#include "device/protocol.h"
#include "device/unit_commands.h"

namespace oberin::cli {
namespace {

template <typename Record>
std::optional<Record> lastRecord(const RecordingSink& sink) {
    std::optional<Record> found;
    for (const UnitRecord& record : sink.records()) {
        if (const auto* r = std::get_if<Record>(&record)) {
            found = *r;
        }
    }
    return found;
}

int fail(std::FILE* err, std::string_view reason) {
    std::fprintf(err, "%.*s\n", static_cast<int>(reason.size()), reason.data());
    return 1;
}

}  // namespace

int showIdentity(DeviceSession& session, std::FILE* out, std::FILE* err) {
    DspDevice& device = session.device;
    device.DisableSend();
    device.PC_Connect(1);
    if (const DspResult answer = device.Hand_Connect(); answer != DspResult::Ok) {
        return fail(err, answer == DspResult::NoAnswer ? "the unit did not answer the handshake"
                                                       : describe(answer));
    }
    if (!device.handshakeAccepted()) {
        return fail(err, "the unit refused the handshake");
    }
    const auto identity = lastRecord<IdentityReport>(session.sink);
    if (!identity) {
        return fail(err, "the unit did not answer the handshake");
    }
    const IdentityVerdict verdict = judgeIdentity(*identity, device.expectedModel());
    if (verdict == IdentityVerdict::WrongModel) {
        std::fprintf(err, "the unit is model %d, not the supported model %d\n", identity->model,
                     device.expectedModel());
        return 1;
    }
    UnitCommands(device).Get_Flash_Version();
    // The bootloader version is kept by the device, not published: without an answer the member
    // still holds its initial 0, which is no version.
    const bool bootloaderAnswered = UnitCommands(device).Get_Bootloader_Version() == DspResult::Ok;
    const auto flash = lastRecord<FlashVersionReport>(session.sink);

    std::fprintf(out, "model: %d\n", identity->model);
    std::fprintf(out, "master firmware: %d\n", identity->masterVersion);
    std::fprintf(out, "slave firmware: %d\n", identity->slaveVersion);
    if (flash) {
        std::fprintf(out, "flash version: %02d%02d%02d%02d\n", flash->version[0], flash->version[1],
                     flash->version[2], flash->version[3]);
    } else {
        std::fprintf(out, "flash version: (no answer)\n");
    }
    if (bootloaderAnswered) {
        std::fprintf(out, "bootloader version: %d\n", device.bootloaderVersion());
    } else {
        std::fprintf(out, "bootloader version: (no answer)\n");
    }
    if (verdict == IdentityVerdict::NeedsUpgrade) {
        std::fprintf(out, "firmware %d.%d is too old: the unit needs a firmware upgrade\n",
                     identity->masterVersion, identity->slaveVersion);
    }
    return 0;
}

int runInfoOn(DeviceSession& session, std::FILE* out, std::FILE* err) {
    if (session.device.OpenHIDDevice() != DspResult::Ok) {
        printNoUnit(err);
        return 1;
    }
    const int rc = showIdentity(session, out, err);
    session.device.CloseHIDDevice(true);
    return rc;
}

}  // namespace oberin::cli
