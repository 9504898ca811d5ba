// Arbitrary input reports through the log's report dump, the receive parser, every decoder and
// the record formatter; the same bytes also go to the simulated unit's own parser as an output
// report. The records are applied to a model as the window and the tool apply them: whatever
// the unit reports, the model must then hold only values that can be drawn and sent, and none
// outside the unit's limits may reach an encoder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "device/frame.h"
#include "device/record_format.h"
#include "device/recording_sink.h"
#include "device/report_decoder.h"
#include "device/report_dump.h"
#include "sim/sim_frame.h"
#include "tests/formats/profile_value_check.h"
#include "transfer/unit_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace oberin;
    const std::span<const std::uint8_t> input(data, size);
    RecordingSink sink;
    DeviceIdentity identity;
    // The first byte picks the channel counts, so both mask widths and every link length run.
    if (!input.empty()) {
        identity.inputChannelCount = input[0] & 0x0F;
        identity.outputChannelCount = input[0] >> 3;
    }
    static const auto model = std::make_unique<EqualizerData>();
    UpgradeStatus upgrade;
    DecodeContext ctx{sink, identity, upgrade};
    FrameParser parser;
    for (std::size_t at = 0; at < input.size(); at += kInputReportSize) {
        const auto report = input.subspan(at, std::min(kInputReportSize, input.size() - at));
        (void)reportDump(report);
        for (std::uint8_t b : report) {
            parser.feed(b,
                        [&](const Frame& frame) { DispatchFrame(ctx, frame.mcmd, frame.body()); });
        }
        for (const UnitRecord& m : sink.take()) {
            (void)formatRecord(m);
            applyRecord(*model, m);
        }
    }
    // The model persists from input to input and most inputs change few channels: a channel
    // already found drawable is not computed again (a bounded memory of them).
    static CheckedChannels checked;
    for (SceneProfile* scene : {&model->live, &model->storedScenes[0]}) {
        if (const std::string fault = drawAndSendFault(*scene, &checked); !fault.empty()) {
            std::fprintf(stderr, "the unit's records left %s\n", fault.c_str());
            std::abort();
        }
    }
    (void)sim::parseOutputReport(input);
    return 0;
}
