#pragma once

class QWidget;

namespace oberin::ui {

// How long an edit shows that its text was not taken.
inline constexpr int kRejectedShownMs = 1500;

// Marks the edit of `control` (a line edit, or a control holding one such as the arrow edit)
// as showing a text that was not taken: its "rejected" property is set, which the style sheet
// draws in the error colours. The mark goes after kRejectedShownMs, or as soon as the edit's
// text changes (the user types on, or a value is shown). Every typed number field shares this
// one look; the caller puts the kept value's text back before marking.
void showRejectedText(QWidget* control);

// True while the edit of `control` carries the mark.
bool showsRejectedText(const QWidget* control);

}  // namespace oberin::ui
