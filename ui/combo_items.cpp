/*
 * Reads per-combo lists from dynamic properties and hides, shows, enables or disables single rows.
 * Hiding goes through the combo's QListView, enabling through its QStandardItemModel. A combo with
 * another view or model is left as it is, and queries on it report the row as visible and
 * disabled.
 */
#include "ui/combo_items.h"

#include <QComboBox>
#include <QListView>
#include <QStandardItemModel>

namespace oberin::ui {
namespace {

QStringList listProperty(const QComboBox* combo, const char* name) {
    // A comma-separated string; empty parts are dropped, so "1,,3" gives two entries.
    return combo->property(name).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QStandardItem* itemAt(const QComboBox* combo, int row) {
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    return model == nullptr ? nullptr : model->item(row);
}

}  // namespace

QStringList comboItemNames(const QComboBox* combo) {
    return listProperty(combo, "itemNames");
}

bool comboRowHidden(const QComboBox* combo, int row) {
    auto* view = qobject_cast<QListView*>(combo->view());
    // A combo whose view is not a QListView reports every row as shown.
    return view != nullptr && view->isRowHidden(row);
}

void setComboRowHidden(QComboBox* combo, int row, bool hidden) {
    if (auto* view = qobject_cast<QListView*>(combo->view())) {
        view->setRowHidden(row, hidden);
    }
    // A hidden row must not be reachable with the keyboard or the wheel either.
    if (QStandardItem* item = itemAt(combo, row)) {
        item->setEnabled(!hidden);
    }
}

void setComboRowEnabled(QComboBox* combo, int row, bool enabled) {
    if (QStandardItem* item = itemAt(combo, row)) {
        item->setEnabled(enabled);
    }
}

bool comboRowEnabled(const QComboBox* combo, int row) {
    const QStandardItem* item = itemAt(combo, row);
    // Without a QStandardItemModel or with a row past its end, the row counts as disabled.
    return item != nullptr && item->isEnabled();
}

void applyHiddenComboRows(QWidget* root) {
    // findChildren searches all descendants, not just direct children, and skips root itself.
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        for (const QString& row : listProperty(combo, "hiddenRows")) {
            setComboRowHidden(combo, row.toInt(), true);
        }
    }
}

}  // namespace oberin::ui
