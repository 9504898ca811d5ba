#pragma once

#include <QFrame>
#include <memory>

#include "ui/widget_controls.h"

namespace oberin::ui {

// A popup menu built from a skin layout. Every named button of the layout is an item; choosing
// one reports its name and closes the menu. The menu also closes when it loses the focus.
class SkinMenu : public QFrame {
    Q_OBJECT

public:
    SkinMenu(const QString& layoutFile, QWidget* owner);
    ~SkinMenu() override;

    bool loaded() const { return content_ != nullptr; }
    WidgetControls& controls() { return *controls_; }
    // Shows the menu below `anchor` (above it when there is no room below).
    void popupAt(QWidget* anchor);

signals:
    void chosen(const QString& itemName);

private:
    QWidget* content_ = nullptr;
    std::unique_ptr<WidgetControls> controls_;
};

}  // namespace oberin::ui
