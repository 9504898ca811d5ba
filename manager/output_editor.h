#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "manager/control_access.h"
#include "manager/edit_context.h"
#include "manager/manager_routes.h"

namespace oberin {

class BandEditor;
class CrossoverEditor;
class GraphRefresh;
class LevelEditor;
class LinkChooser;
class UserPrompt;

// The channel-level operations: speaker types assigned to the outputs (with their crossovers),
// the speaker indicators, linking left/right pairs, locking the assignment, bypassing,
// restoring and resetting a channel's EQ, and resetting or emptying every assignment. Each
// changes the live profile and the controls and sends its writes queued.
//
// Linking implies locking, and while locked the output buttons are disabled, so that speaker
// types cannot change under a link.
class OutputEditor {
public:
    // Makes a channel the current one and shows it everywhere (the manager's selectChannel).
    using SelectChannel = std::function<void(int)>;

    OutputEditor(EditContext& ctx, GraphRefresh& graph, BandEditor& bands,
                 CrossoverEditor& crossovers, LevelEditor& levels, UserPrompt& prompt,
                 LinkChooser& chooser, SelectChannel selectChannel);

    // The rows for the speaker indicators and the link, lock, bypass and reset buttons.
    void addRoutes(ManagerRoutes& routes);

    // Selects the indicators of the current channel's type and of its partner's.
    void showSelection();
    // The output menu of `channel` as it opens: an item shows "right.png" while some channel
    // holds its type, and can be chosen only while no other channel holds a type it overlaps.
    void setMenuStates(int channel, ControlAccess& menuItems) const;

    // A speaker indicator was clicked: the channel holding type `type` becomes current.
    void SetSpeakerFocus(int type);
    // The output menu's item `itemId` was chosen for `channel`: assigns its type with the
    // type's crossover, and the subwoofer on the other side takes the channel's level.
    void SetOutputValue(int channel, std::string_view itemId);
    // The link button: offers the left/right pairs, copies each pair's first channel to its
    // partner and links and locks them; no pair chosen unlinks and unlocks.
    void SetOutputLink();
    // The lock button: asks, then locks or unlocks; unlocking ends a link.
    void SetOutpuLock();
    // The bypass button: bypasses an active EQ, or restores a bypassed one, after asking.
    void SetOutputBypass();
    // The EQ reset button: after asking, every band of the current channel (and its partner)
    // back to flat.
    void SetOutputEqRest();
    // The output reset button: every output back to its default type, or emptied.
    void SetOutputReset();

    // Each output button's label and the indicator of every assigned type, the others hidden;
    // then the selection.
    void refreshAssignments();
    // The link and lock buttons and the output buttons' enabled states from the live profile.
    void refreshLinkLock();
    // While linking is on, the lock with it and the partners the profile holds (those that name
    // each other); a profile that holds none, as one that carries only the link state, gets them
    // from the speaker types (each channel with the first other channel holding its mirror
    // type). Linking off: no partners. Then the buttons as refreshLinkLock shows them.
    void refreshPartners();

private:
    void assign(int channel, int32_t type);
    void copyChannel(int from, int to);
    void unlink();
    void sendLink(const std::vector<std::uint8_t>& pairs);
    void sendLock(bool on);
    void sendBypass(int channel);
    std::uint8_t scene() const;

    EditContext& ctx_;
    GraphRefresh& graph_;
    BandEditor& bands_;
    CrossoverEditor& crossovers_;
    LevelEditor& levels_;
    UserPrompt& prompt_;
    LinkChooser& chooser_;
    SelectChannel selectChannel_;
};

}  // namespace oberin
