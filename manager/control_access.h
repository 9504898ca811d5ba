#pragma once

#include <string>
#include <string_view>

namespace oberin {

// Reads and changes the controls of a window by their skin names. The equalizer manager drives
// the window only through this interface, so it never needs a widget header and tests can hand
// it a map of fake controls.
//
// Threads: controls are read on the GUI thread only. A worker thread works on model data (or on
// a snapshot the GUI thread took for it) and never reads a control: a read from another thread
// is a programming error, which asserts in debug builds and gives the empty value at once, never
// waiting for the GUI thread (a window joins its workers on the GUI thread when it closes).
// Changes may come from any thread; from another thread they are handed to the GUI thread and
// applied there in the order given, never waited for, and dropped when the control or the
// window is gone by then. The object itself outlives the threads that call it.
//
// Texts are UTF-8. A text may hold language keys ("${off}"); they are resolved in place and
// re-resolved when the language changes. A name that no control carries is ignored by setters
// and gives empty or zero values from getters.
class ControlAccess {
public:
    virtual ~ControlAccess() = default;

    virtual bool exists(std::string_view name) const = 0;

    // The text the control shows (keys already resolved).
    virtual std::string text(std::string_view name) const = 0;
    virtual void setText(std::string_view name, std::string_view text) = 0;
    // The text of a language key in the current language ("${off}" -> "Off").
    virtual std::string resolve(std::string_view keyText) const = 0;
    // 0xAARRGGBB; the connect button shows its state this way.
    virtual void setTextColor(std::string_view name, unsigned argb) = 0;
    // An image of the skin ("right.png") drawn on a button or menu item at 18 x 18; an empty
    // name removes it.
    virtual void setIcon(std::string_view name, std::string_view imageFile) = 0;

    // Shows for a moment that the text typed into an edit was not taken (it held no number);
    // the caller has already put back the text of the value it keeps.
    virtual void showRejected(std::string_view name) = 0;

    virtual bool enabled(std::string_view name) const = 0;
    virtual void setEnabled(std::string_view name, bool on) = 0;
    virtual bool visible(std::string_view name) const = 0;
    virtual void setVisible(std::string_view name, bool on) = 0;

    // Options, check boxes and checkable buttons. With `notify` false the change raises no
    // "selectchanged" notification.
    virtual bool checked(std::string_view name) const = 0;
    virtual void setChecked(std::string_view name, bool on, bool notify = true) = 0;

    // Sliders. Setting a value never raises a notification.
    virtual int value(std::string_view name) const = 0;
    virtual void setValue(std::string_view name, int value) = 0;
    virtual int minimum(std::string_view name) const = 0;
    virtual int maximum(std::string_view name) const = 0;
    virtual void setRange(std::string_view name, int minimum, int maximum) = 0;
    virtual void setStep(std::string_view name, int step) = 0;

    // Combo boxes: the selected item, -1 for none. Selecting raises no notification.
    virtual int selectedIndex(std::string_view name) const = 0;
    virtual void setSelectedIndex(std::string_view name, int index) = 0;

    // The user-data string that carries a control's channel, band or input number.
    virtual std::string userData(std::string_view name) const = 0;
};

}  // namespace oberin
