#pragma once

#include <string>
#include <string_view>

namespace oberin {

// The notification types a window routes on, as its controls raise them.
namespace notify {
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kSelectChanged = "selectchanged";
inline constexpr std::string_view kValueChanged = "valuechanged";
inline constexpr std::string_view kMoveValueChanged = "movevaluechanged";
inline constexpr std::string_view kValueChangedUp = "valuechangedup";
inline constexpr std::string_view kValueChangedDown = "valuechangeddown";
inline constexpr std::string_view kValueChangedLeft = "valuechangedleft";
inline constexpr std::string_view kValueChangedRight = "valuechangedright";
inline constexpr std::string_view kReturn = "return";
inline constexpr std::string_view kSetFocus = "setfocus";
inline constexpr std::string_view kKillFocus = "killfocus";
inline constexpr std::string_view kItemSelect = "itemselect";
inline constexpr std::string_view kItemClick = "itemclick";
inline constexpr std::string_view kItemActivate = "itemactivate";
// Raised by the response graph when the user has dragged a band or a crossover corner.
inline constexpr std::string_view kEqualizerEq = "equalizer_eq";
inline constexpr std::string_view kEqualizerHp = "equalizer_hp";
inline constexpr std::string_view kEqualizerLp = "equalizer_lp";
}  // namespace notify

// One notification as the manager receives it, without Qt: what happened, the skin name of the
// control that raised it, and the channel, band or input number its user data carries (-1 when
// it has none).
struct ControlEvent {
    std::string type;
    std::string sender;
    int index = -1;
};

}  // namespace oberin
