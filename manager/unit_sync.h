#pragma once

#include <functional>

#include "device/unit_record.h"
#include "manager/edit_context.h"

namespace oberin {

class BandEditor;
class CrossoverEditor;
class GraphRefresh;
class LevelEditor;
class OutputEditor;
class RoutingEditor;
class UserPrompt;

// Keeps the window in step with what the unit reports. Each record is applied to the model
// (applyRecord); a record of the live scene then refreshes only the controls it touches: a band
// record one band's boxes, a trim record one channel strip, and so on, so a readback burst of
// hundreds of records costs a few control changes each. Records of stored scenes change the
// model alone. The curves are not recomputed per record: whoever ends a burst (the connection,
// a scene load) refreshes the graph once.
//
// GUI thread only.
class UnitSync {
public:
    UnitSync(EditContext& ctx, BandEditor& bands, CrossoverEditor& crossovers, LevelEditor& levels,
             OutputEditor& outputs, RoutingEditor& routing, GraphRefresh& graph, UserPrompt& prompt,
             std::function<void(int)> reselectChannel);

    // A record the unit reported.
    void onUnitRecord(const UnitRecord& record);

    // Sends what the unit was owed while sending was paused: the link-off of a live scene that
    // a record unlocked during a readback.
    void sendingResumed();
    // The unit is gone: nothing is owed to the next one, whose readback starts afresh.
    void unitLeft();

    // Fills every control from the live profile, rebuilds the link partners from the speaker
    // types when linked, re-selects the current channel and recomputes every curve.
    void refreshFromProfile();

private:
    // The controls a record of the live scene touches; records without an overload touch none.
    // Values are shown as the model now holds them, so a record the model refused part of
    // shows what was kept.
    void applyLive(const UnitRecord& record);
    void showLive(const SourceReport&);
    void showLive(const MainVolumeReport&);
    void showLive(const MainMuteReport&);
    void showLive(const FilterReport& r);
    void showLive(const EqBandReport& r);
    void showLive(const DelayReport& r);
    void showLive(const TrimReport& r);
    void showLive(const MuteReport& r);
    void showLive(const PhaseReport& r);
    void showLive(const MixReport& r);
    void showLive(const SpeakerTypeReport&);
    void showLive(const LinkReport&);
    void showLive(const LockReport&);
    void showLive(const EqBypassReport& r);
    void showLive(const auto&) {}
    void showLinkLock();
    // False when sending is paused and the command was dropped.
    bool sendLinkOff();

    EditContext& ctx_;
    BandEditor& bands_;
    CrossoverEditor& crossovers_;
    LevelEditor& levels_;
    OutputEditor& outputs_;
    RoutingEditor& routing_;
    GraphRefresh& graph_;
    UserPrompt& prompt_;
    std::function<void(int)> reselectChannel_;
    bool linkOffOwed_ = false;
};

}  // namespace oberin
