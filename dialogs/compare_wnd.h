#pragma once

#include <QString>
#include <span>

#include "model/tune_values.h"
#include "ui/skin_dialog.h"

class QTableWidget;

namespace oberin {

// The window's tune beside another one (the unit's, or a file's): one row per value that
// differs, with its output, what it is, the window's value and the other's. The user keeps the
// window's tune or takes the other one.
class CCompareWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    // The results of exec(): "Keep window", the other tune's button, or closed (Escape).
    enum Result { Closed = 0, KeepWindow = 1, TakeOther = 2 };

    struct View {
        QString title;        // language keys allowed
        QString summary;      // shown above the table, keys and placeholders already filled
        QString otherColumn;  // the other tune's column caption ("${compare_unit}")
        QString takeCaption;  // the other tune's button ("${take_unit}")
    };

    explicit CCompareWnd(QWidget* owner);

    // `changes` hold the window's values as `before` and the other tune's as `after`.
    void fill(const View& view, std::span<const TuneChange> changes);
    QTableWidget* table() const { return table_; }

    static int run(QWidget* owner, const View& view, std::span<const TuneChange> changes);

private:
    QTableWidget* table_ = nullptr;
};

}  // namespace oberin
