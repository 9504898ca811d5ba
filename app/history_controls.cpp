#include "app/history_controls.h"

#include <QKeySequence>
#include <QShortcut>

#include "manager/equalizer_manager.h"

namespace oberin {
namespace {

constexpr const char* kUndoButton = "btn_undo";
constexpr const char* kRedoButton = "btn_redo";

}  // namespace

HistoryControls::HistoryControls(QWidget* window, EqualizerManager& manager,
                                 ui::WidgetControls& controls)
    : QObject(window),
      manager_(manager),
      controls_(controls),
      gestures_(
          window, [this] { manager_.beginGesture(); },
          [this] {
              manager_.endGesture();
              refresh();
          }) {
    // One shortcut per action with all its keys: two shortcuts on one key (the platform's
    // redo keys may hold Ctrl+Y already) would both stay silent as ambiguous.
    const auto bind = [&](QList<QKeySequence> keys, void (HistoryControls::*action)()) {
        auto* shortcut = new QShortcut(window);  // owned by the window
        shortcut->setKeys(keys);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& extra :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        if (!redoKeys.contains(extra)) {
            redoKeys.append(extra);
        }
    }
    bind(QKeySequence::keyBindings(QKeySequence::Undo), &HistoryControls::undo);
    bind(redoKeys, &HistoryControls::redo);
    refresh();
}

void HistoryControls::addRoutes(ui::RouteTable& routes) {
    routes
        .add({ui::notify::kClick}, ui::NameMatch::Is, {QLatin1String(kUndoButton)},
             [this](const ui::Notification&) { undo(); })
        .add({ui::notify::kClick}, ui::NameMatch::Is, {QLatin1String(kRedoButton)},
             [this](const ui::Notification&) { redo(); });
}

void HistoryControls::refresh() {
    const TuneHistory& history = manager_.history();
    const auto show = [&](const char* button, bool can, const std::string& key,
                          const std::string& label) {
        controls_.setEnabled(button, can);
        if (QWidget* w = controls_.widget(button)) {
            w->setToolTip(QString::fromStdString(
                controls_.resolve(can ? key + " " + label : key + " \u2014")));
        }
    };
    show(kUndoButton, history.canUndo(), "${undo_tip}", history.undoLabel());
    show(kRedoButton, history.canRedo(), "${redo_tip}", history.redoLabel());
}

void HistoryControls::undo() {
    manager_.undo();
    refresh();
}

void HistoryControls::redo() {
    manager_.redo();
    refresh();
}

}  // namespace oberin
