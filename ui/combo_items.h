#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace oberin::ui {

// Combo items can carry names of their own ("source_bt" inside "btn_input_source") given by
// the layout's "itemNames" list, and rows can start hidden ("hiddenRows"), so that code shows
// and hides single items by name as it does controls.
QStringList comboItemNames(const QComboBox* combo);
bool comboRowHidden(const QComboBox* combo, int row);
void setComboRowHidden(QComboBox* combo, int row, bool hidden);
void setComboRowEnabled(QComboBox* combo, int row, bool enabled);
bool comboRowEnabled(const QComboBox* combo, int row);
// Applies the "hiddenRows" of every combo under `root`.
void applyHiddenComboRows(QWidget* root);

}  // namespace oberin::ui
