#include "app/history_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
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
    undoKeys_ = QKeySequence::keyBindings(QKeySequence::Undo);
    redoKeys_ = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& extra :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        if (!redoKeys_.contains(extra)) {
            redoKeys_.append(extra);
        }
    }
    bind(undoKeys_, &HistoryControls::undo);
    bind(redoKeys_, &HistoryControls::redo);
    qApp->installEventFilter(this);
    refresh();
}

HistoryControls::~HistoryControls() {
    qApp->removeEventFilter(this);
}

bool HistoryControls::eventFilter(QObject* watched, QEvent* e) {
    // A typing field takes Ctrl+Z for its own text. Once its text is committed (or before
    // anything is typed) it has nothing of its own to undo, and the keys are the tune's: the
    // field is kept from claiming them, so the window's shortcut gets them.
    if (e->type() != QEvent::ShortcutOverride) {
        return false;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr || field->window() != parent()) {
        return false;
    }
    const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
    const bool undo = undoKeys_.contains(pressed) && !field->isUndoAvailable();
    const bool redo = redoKeys_.contains(pressed) && !field->isRedoAvailable();
    if (undo || redo) {
        e->ignore();
        return true;
    }
    return false;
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
