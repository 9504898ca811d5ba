#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace oberin {

namespace ui {
class WidgetControls;
struct Notification;
}  // namespace ui

// How the keyboard focus leaves a typing field: Left at the start of its text, Right at the
// end, or Return in an EQ field (along the band's row: frequency, Q, gain, then the next band).
enum class FocusMove : std::uint8_t { Previous, Next, Return };

// The typing field the focus moves to from `field`; empty when `field` is not a typing field,
// when it has no such move, or when no field can take the focus. A field `canFocus` turns down
// (hidden, disabled: the Q and frequency fields in graphic mode, the bands past the channel's
// band count) is passed over in the same direction, so the focus lands on the next field that
// can take it.
std::string focusTarget(std::string_view field, FocusMove move,
                        const std::function<bool(std::string_view)>& canFocus);

// Moves the focus for a "valuechangedleft", "valuechangedright" or "return" notification of a
// typing field of the main window. Returns whether the focus moved. Only the focus moves: the
// field that loses it applies its value through its "killfocus" notification.
bool moveTypingFocus(const ui::Notification& n, ui::WidgetControls& controls);

}  // namespace oberin
