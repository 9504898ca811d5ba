// backup and restore: the whole unit to and from a whole-unit file, with the same reading and
// pushing as the application's whole save and load.
#include "cli/transfer_commands.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cli/language_texts.h"
#include "cli/value_warnings.h"
#include "device/protocol.h"
#include "formats/profile_file.h"
#include "transfer/model_record_sink.h"
#include "transfer/unit_backup.h"
#include "transfer/unit_push.h"

namespace oberin::cli {
namespace {

void say(const TransferOutput& io, const std::string& what, const std::string& sentence) {
    std::fprintf(io.err, "%s: %s\n", what.c_str(), sentence.c_str());
}

// Why a transfer that ended early ended.
std::string failureSentence(DspResult failure) {
    switch (failure) {
        case DspResult::NotOpen:
            return "the link to the unit was lost part-way (was it unplugged?)";
        case DspResult::NoAnswer:
            return "the unit stopped answering part-way";
        default:
            return std::string(describe(failure));
    }
}

// Shakes hands; false, with a sentence, unless the supported model accepted.
bool identify(DeviceSession& session, const std::string& what, const TransferOutput& io) {
    switch (shakeHands(session.device)) {
        case ReadbackResult::Read:
            return true;
        case ReadbackResult::HandshakeFailed:
        case ReadbackResult::Unanswered:
            say(io, what, "the unit did not answer the handshake or refused it");
            return false;
        case ReadbackResult::OtherModel:
            say(io, what,
                "the unit is model " + std::to_string(session.device.model()) +
                    ", not the supported model " + std::to_string(kSupportedModel));
            return false;
        case ReadbackResult::Lost:
            say(io, what, failureSentence(DspResult::NotOpen));
            return false;
    }
    return false;
}

}  // namespace

RecordsInto::RecordsInto(DeviceSession& session, EqualizerData& data)
    : session_(session), sink_(data) {
    session_.device.setEventSink(&sink_);
}

RecordsInto::~RecordsInto() {
    session_.device.setEventSink(&session_.sink);
}

bool readUnitInto(DeviceSession& session, EqualizerData& data, const std::string& what,
                  const TransferOutput& io) {
    if (!identify(session, what, io)) {
        return false;
    }
    ReadbackResult result;
    DspResult failure = DspResult::Ok;
    std::vector<ValueWarning> held;
    {
        RecordsInto records(session, data);
        {
            ProgressPrinter printer(io.err, io.style, what);
            result = readWholeUnit(
                session.device, session.clock,
                [&](int done, int total) { printer.update(done, total); }, &failure);
        }
        held = records.warnings();
    }
    printWarnings(io.err, what, held, true);
    if (result != ReadbackResult::Read) {
        const bool lost = result == ReadbackResult::Lost;
        say(io, what,
            lost ? failureSentence(failure) : std::string("the unit did not shake hands again"));
        return false;
    }
    return true;
}

int backupUnit(DeviceSession& session, const std::filesystem::path& path,
               const TransferOutput& io) {
    const std::string what = "backup";
    const auto data = std::make_unique<EqualizerData>();
    if (!readUnitInto(session, *data, what, io)) {
        say(io, what, "no file was written");
        return 1;
    }
    const ProfileResult written =
        writeWholeFile(data->live, data->storedScenes, data->sceneNames, path);
    if (written != ProfileResult::SaveOk) {
        say(io, what, path.string() + ": " + keyMessage(profileMessageKey(written)));
        return 1;
    }
    say(io, what, "the whole unit was written to " + path.string());
    return 0;
}

int restoreUnit(DeviceSession& session, const EqualizerData& data, const TransferOutput& io) {
    const std::string what = "restore";
    if (!identify(session, what, io)) {
        return 1;
    }
    DspResult result;
    {
        ProgressPrinter printer(io.err, io.style, what);
        result = pushWholeUnit(session.device, session.clock, data,
                               [&](int done, int total) { printer.update(done, total); });
    }
    if (result == DspResult::NotOpen || result == DspResult::NoAnswer) {
        say(io, what, failureSentence(result) + "; the unit holds part of the file");
        return 1;
    }
    // Also after a refused write: what was taken is stored all the same.
    const auto settle = std::chrono::duration_cast<std::chrono::seconds>(kWholePushSettleTime);
    say(io, what,
        "written; waiting " + std::to_string(settle.count()) + " s while the unit stores it");
    session.clock.sleepFor(kWholePushSettleTime);
    if (result != DspResult::Ok) {
        say(io, what,
            "the unit refused some of the settings (the log names them); the others "
            "were written");
        return 1;
    }
    say(io, what, "done");
    return 0;
}

}  // namespace oberin::cli
