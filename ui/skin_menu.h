#pragma once

#include <QFrame>

class QAbstractButton;
class QKeyEvent;
#include <memory>
#include <vector>

#include "ui/widget_controls.h"

namespace oberin::ui {

// A popup menu built from a skin layout. Every named button of the layout is an item; choosing
// one reports its name and closes the menu. The menu also closes when it loses the focus or on
// Escape. Up and Down walk the items that can be chosen, Return or Space chooses one.
class SkinMenu : public QFrame {
    Q_OBJECT

public:
    SkinMenu(const QString& layoutFile, QWidget* owner);
    ~SkinMenu() override;

    bool loaded() const { return content_ != nullptr; }
    WidgetControls& controls() { return *controls_; }
    // Shows the menu below `anchor` (above it when there is no room below). Opened from the
    // keyboard (the anchor has the focus), its first item has the focus.
    void popupAt(QWidget* anchor);

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void chosen(const QString& itemName);

private:
    // The next item that can be chosen after the focused one (`step` 1) or before it (-1),
    // round the ends; the first or the last when none has the focus.
    void focusItem(int step);

    QWidget* content_ = nullptr;
    std::vector<QAbstractButton*> items_;
    std::unique_ptr<WidgetControls> controls_;
};

}  // namespace oberin::ui
