#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QWidget>
#include <memory>

#include "app/gesture_watcher.h"
#include "ui/route_table.h"
#include "ui/widget_controls.h"

namespace oberin {

class EqualizerManager;

// The window's undo and redo: the two buttons of the top bar, whose tooltips name the step
// they would take ("Undo: CH2 band 7 EQ gain"), Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y; and the
// gestures (a drag, a held key) that make one step each. In a typing field the keys undo the
// field's own typing while it has some, and the tune's steps otherwise.
class HistoryControls final : public QObject {
public:
    HistoryControls(QWidget* window, EqualizerManager& manager, ui::WidgetControls& controls);
    ~HistoryControls() override;

    void addRoutes(ui::RouteTable& routes);
    // The buttons as the history now stands: enabled when there is a step, and its name.
    void refresh();

    void undo();
    void redo();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    EqualizerManager& manager_;
    ui::WidgetControls& controls_;
    GestureWatcher gestures_;
    QList<QKeySequence> undoKeys_;
    QList<QKeySequence> redoKeys_;
};

}  // namespace oberin
