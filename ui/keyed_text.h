#pragma once

#include <QString>

class QWidget;

namespace oberin::ui {

// Texts that hold language keys. The raw text ("${confirm}") is kept on the widget, so a
// language switch re-resolves it in place. Texts without keys are set as they are.

// Sets the text (or the title of a group box) of `w`, resolving its keys.
void setKeyedText(QWidget* w, const QString& text);
// The shown text of `w` (its "text" or "title" property), empty when it has none.
QString shownText(const QWidget* w);
// Records the keyed texts a freshly loaded layout carries (texts, titles, tool tips, window
// titles, combo items) and resolves them.
void captureKeyedTexts(QWidget* root);
// Re-resolves every recorded text under `root` in the current language. A text the user has
// changed since it was set (typing into an edit) is left alone.
void retranslate(QWidget* root);

}  // namespace oberin::ui
