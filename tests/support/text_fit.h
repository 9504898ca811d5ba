#pragma once

#include <QStringList>

class QWidget;

namespace oberin::test {

// Every visible text under `root` that does not fit its control: labels, buttons, check
// boxes, options, combo items and edits whose text is wider (or taller) than the room the
// style leaves for it, and visible controls that stick out of their parent. One line per
// problem, naming the control and the text.
QStringList textFitProblems(QWidget* root);

// Every language key left unresolved ("${...}") in what `root` shows: its window title and the
// texts, combo items, placeholders and tool tips of its visible controls. One line per key.
QStringList rawKeyProblems(QWidget* root);

}  // namespace oberin::test
