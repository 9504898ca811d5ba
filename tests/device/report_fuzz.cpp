// Arbitrary input reports through the log's report dump, the receive parser, every decoder and
// the record formatter; the same bytes also go to the simulated unit's own parser as an output
// report.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/frame.h"
#include "device/record_format.h"
#include "device/recording_sink.h"
#include "device/report_decoder.h"
#include "device/report_dump.h"
#include "sim/sim_frame.h"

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
    UpgradeStatus upgrade;
    DecodeContext ctx{sink, identity, upgrade};
    FrameParser parser;
    for (std::size_t at = 0; at < input.size(); at += kInputReportSize) {
        const auto report = input.subspan(at, std::min(kInputReportSize, input.size() - at));
        (void)reportDump(report);
        for (std::uint8_t b : report) {
            if (const auto frame = parser.feed(b)) {
                DispatchFrame(ctx, frame->mcmd, frame->body());
            }
        }
        for (const UnitRecord& m : sink.take()) {
            (void)formatRecord(m);
        }
    }
    (void)sim::parseOutputReport(input);
    return 0;
}
