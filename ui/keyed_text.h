#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace oberin::ui {

// Texts that hold language keys. The raw text ("${confirm}") is kept on the widget, so a
// language switch re-resolves it in place. Texts without keys are set as they are.

// `keyedText` in the current language with its printf-style placeholders filled in order from
// `args`: each "%d" or "%s" takes the next argument, "%%" gives "%". A placeholder without an
// argument stays as written, so a language file can never make this read past the arguments.
QString formatKeyed(const QString& keyedText, const QStringList& args);
// Sets the text (or the title of a group box) of `w`, resolving its keys.
void setKeyedText(QWidget* w, const QString& text);
// Sets the window title of `window`, resolving its keys; a language switch re-resolves it.
void setKeyedWindowTitle(QWidget* window, const QString& title);
// The shown text of `w` (its "text" or "title" property), empty when it has none.
QString shownText(const QWidget* w);
// Records the keyed texts a freshly loaded layout carries (texts, titles, tool tips, window
// titles, combo items) and resolves them.
void captureKeyedTexts(QWidget* root);
// Re-resolves every recorded text under `root` in the current language. A text the user has
// changed since it was set (typing into an edit) is left alone.
void retranslate(QWidget* root);

}  // namespace oberin::ui
