// The decoder rows of the upgrade acknowledgements (groups 2 and 3); what each does is the
// acknowledgement table of upgrade_acks.cpp. The upgrade frames are sent outside the command
// table, so their acknowledgements keep a table of their own.
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/upgrade_acks.h"

namespace oberin {
namespace {

template <std::uint8_t Group>
void decodeUpgradeAck(DecodeContext& ctx, const ReportBody& r) {
    applyUpgradeAck(ctx.upgrade, Group, r);
}

// clang-format off
constexpr ReportDecoderEntry kDecoders[] = {
    {kGroupSystem, system_item::kMcuUpgradeEnter, kOpAck, decodeUpgradeAck<kGroupSystem>},
    {kGroupSystem, system_item::kMcuUpgradeStart, kOpAck, decodeUpgradeAck<kGroupSystem>},
    {kGroupSystem, system_item::kMcuUpgradeData, kOpAck, decodeUpgradeAck<kGroupSystem>},
    {kGroupSystem, system_item::kMcuUpgradeFinish, kOpAck, decodeUpgradeAck<kGroupSystem>},
    {kGroupSystem, system_item::kMcu2UpgradeEnter, kOpAck, decodeUpgradeAck<kGroupSystem>},
    {kGroupSystem, system_item::kMcu2UpgradeStart, kOpAck, decodeUpgradeAck<kGroupSystem>},
    {kGroupSystem, system_item::kMcu2UpgradeData, kOpAck, decodeUpgradeAck<kGroupSystem>},
    {kGroupSystem, system_item::kMcu2UpgradeFinish, kOpAck, decodeUpgradeAck<kGroupSystem>},
    {kGroupScene, scene_item::kFlashUpgradeStart, kOpAck, decodeUpgradeAck<kGroupScene>},
    {kGroupScene, scene_item::kFlashUpgradeData, kOpAck, decodeUpgradeAck<kGroupScene>},
    {kGroupScene, scene_item::kFlashUpgradeFinish, kOpAck, decodeUpgradeAck<kGroupScene>},
};
// clang-format on

}  // namespace

std::span<const ReportDecoderEntry> upgradeReportDecoders() {
    return kDecoders;
}

}  // namespace oberin
