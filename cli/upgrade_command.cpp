// upgrade: one firmware image into the unit, as the upgrade window does it.
#include "cli/upgrade_command.h"

#include <chrono>
#include <string>

#include "cli/info_command.h"
#include "cli/progress_printer.h"
#include "upgrade/firmware_transfer.h"

namespace oberin::cli {
namespace {

const char* loadResultSentence(ImageLoadResult result) {
    switch (result) {
        case ImageLoadResult::CannotOpen:
            return "the file cannot be opened";
        case ImageLoadResult::Invalid:
            return "the file is no valid image for this unit (size, kind, model or checksum)";
        case ImageLoadResult::UnitNotOpen:
        case ImageLoadResult::Loaded:
            break;
    }
    return "the file cannot be used";
}

const char* startSentence(UpgradeStartResult result) {
    switch (result) {
        case UpgradeStartResult::CannotOpen:
            return "the file cannot be opened";
        case UpgradeStartResult::Invalid:
            return "the file is no valid image for this unit";
        case UpgradeStartResult::UnitNotFound:
            return "the unit was not found again after entering its upgrade mode";
        case UpgradeStartResult::NotAcknowledged:
            return "the unit did not enter its upgrade mode or refused the start";
        case UpgradeStartResult::Ready:
            break;
    }
    return "the upgrade could not start";
}

// Looks for the unit while it restarts: open it and shake hands, every half second.
bool awaitReturn(DeviceSession& session) {
    session.device.CloseHIDDevice(false);
    const auto deadline = session.clock.now() + kUnitReturnWait;
    while (session.clock.now() < deadline) {
        session.clock.sleepFor(std::chrono::milliseconds(kUpgradeReconnectRetryMs));
        if (session.device.OpenHIDDevice() == DspResult::Ok) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::filesystem::path> checkedUpgradeImage(const std::filesystem::path& path,
                                                         std::FILE* err) {
    const ImageKindRule* rule = recognizeImageKind(path);
    if (rule == nullptr) {
        std::fprintf(err,
                     "upgrade: %s: the file name names no part of the unit (result %d); the "
                     "names hold MCU_UPG.BIN, FLASH_UPG.BIN, BL_UPG.BIN or UPG_FW.bin\n",
                     path.string().c_str(), static_cast<int>(ImageLoadResult::Invalid));
        return std::nullopt;
    }
    const ImageLoad load = rule->parser(path, ImageCheckContext{});
    if (load.result != ImageLoadResult::Loaded) {
        std::fprintf(err, "upgrade: %s: %s (result %d)\n", path.string().c_str(),
                     loadResultSentence(load.result), static_cast<int>(load.result));
        return std::nullopt;
    }
    return path;
}

int upgradeUnit(DeviceSession& session, const std::filesystem::path& image, std::FILE* out,
                const TransferOutput& io) {
    DspDevice& device = session.device;
    // The identity first: only the supported model is upgraded (old firmware included).
    device.DisableSend();
    device.PC_Connect(1);
    if (device.Hand_Connect() != DspResult::Ok || !device.handshakeAccepted()) {
        std::fprintf(io.err, "upgrade: the unit did not answer the handshake or refused it\n");
        return 1;
    }
    if (device.model() != device.expectedModel()) {
        std::fprintf(io.err, "upgrade: the unit is model %d, not the supported model %d\n",
                     device.model(), device.expectedModel());
        return 1;
    }
    FirmwareTransfer transfer(device);
    const UpgradeStartResult start = transfer.UpgradeStart(image);
    if (start != UpgradeStartResult::Ready) {
        std::fprintf(io.err, "upgrade: %s (result %d)\n", startSentence(start),
                     static_cast<int>(start));
        return 1;
    }
    std::uint8_t step = 0;
    {
        ProgressPrinter printer(io.err, io.style, "upgrade", "");
        while ((step = transfer.UpgradeStep()) <= 100) {
            printer.update(step, 100);
        }
    }
    if (step != kUpgradeFinished) {
        std::fprintf(io.err,
                     "upgrade: the transfer failed (the unit stopped answering, refused a block "
                     "or was unplugged); the unit keeps or restarts its previous firmware\n");
        return 1;
    }
    std::fprintf(io.err, "upgrade: transferred; waiting for the unit to restart\n");
    if (!awaitReturn(session)) {
        std::fprintf(io.err, "upgrade: the unit did not come back within %lld s\n",
                     static_cast<long long>(kUnitReturnWait.count()));
        return 1;
    }
    return showIdentity(session, out, io.err);
}

}  // namespace oberin::cli
