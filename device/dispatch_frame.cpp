/*
 * Routes each received frame to its decoder. The decoder table is built once, on first use: first
 * the command table's rows that name an answer decoder, then the unsolicited system notices and
 * upgrade acknowledgements. A lookup scans it in that order and takes the first row whose group
 * and item match and whose operation matches or is kAnyOperation.
 */
#include <algorithm>
#include <vector>

#include "device/command_table.h"
#include "device/report_decoder.h"

namespace oberin {
namespace {

// The answers the command table names, keyed by their command's group and item, then the frames
// that answer no command.
std::vector<ReportDecoderEntry> allDecoders() {
    std::vector<ReportDecoderEntry> all;
    for (const CommandDef& c : kCommandTable) {
        if (c.answer.decode != nullptr) {
            all.push_back({c.group, c.item, c.answer.optype, c.answer.decode});
        }
    }
    for (const auto unsolicited : {systemNoticeDecoders(), upgradeReportDecoders()}) {
        all.insert(all.end(), unsolicited.begin(), unsolicited.end());
    }
    return all;
}

}  // namespace

std::span<const ReportDecoderEntry> reportDecoderTable() {
    // A function-local static is built once, even with concurrent first calls, so the returned
    // span stays valid for the rest of the program.
    static const std::vector<ReportDecoderEntry> table = allDecoders();
    return table;
}

const ReportDecoderEntry* findReportDecoder(std::uint8_t group, std::uint8_t item,
                                            std::uint8_t optype) {
    const auto table = reportDecoderTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const ReportDecoderEntry& e) {
        return e.group == group && e.item == item &&
               (e.optype == optype || e.optype == kAnyOperation);
    });
    return it == table.end() ? nullptr : &*it;
}

void DispatchFrame(DecodeContext& ctx, std::uint8_t mcmd, std::span<const std::uint8_t> body) {
    const auto report = splitBody(body);
    // A body that splitBody cannot take apart, or a frame with no matching row, is dropped here
    // without a log.
    if (!report) {
        return;
    }
    const ReportDecoderEntry* entry = findReportDecoder(
        mcmd, static_cast<std::uint8_t>(report->subcmd), static_cast<std::uint8_t>(report->optype));
    if (entry != nullptr) {
        entry->decode(ctx, *report);
    }
}

}  // namespace oberin
