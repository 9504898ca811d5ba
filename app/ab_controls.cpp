#include "app/ab_controls.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>

#include "manager/equalizer_manager.h"

namespace oberin {
namespace {

using Slot = TuneSnapshots::Slot;

constexpr const char* kMatchBox = "chk_match_loudness";
constexpr const char* kOffsetLabel = "ab_offset";

const char* buttonOf(Slot slot) {
    return slot == Slot::A ? "btn_tune_a" : "btn_tune_b";
}

const char* nameOf(Slot slot) {
    return slot == Slot::A ? "A" : "B";
}

}  // namespace

AbControls::AbControls(QWidget* window, EqualizerManager& manager, ui::WidgetControls& controls,
                       std::function<void()> changed)
    : QObject(window), manager_(manager), controls_(controls), changed_(std::move(changed)) {
    auto* other = new QShortcut(QKeySequence(Qt::Key_F2), window);  // owned by the window
    connect(other, &QShortcut::activated, this, &AbControls::switchOver);
    controls_.setChecked(kMatchBox, true, false);
    refresh();
}

void AbControls::addRoutes(ui::RouteTable& routes) {
    for (const Slot slot : {Slot::A, Slot::B}) {
        routes.add({ui::notify::kClick}, ui::NameMatch::Is, {QLatin1String(buttonOf(slot))},
                   [this, slot](const ui::Notification&) {
                       clicked(slot,
                               QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
                   });
    }
}

void AbControls::clicked(Slot slot, bool keepIt) {
    if (keepIt || manager_.snapshots().in(slot) == nullptr) {
        keep(slot);
    } else {
        play(slot);
    }
    refresh();
    changed_();
}

void AbControls::switchOver() {
    const Slot next = playing_ == Slot::A ? Slot::B : Slot::A;
    if (manager_.snapshots().in(next) != nullptr) {
        play(next);
        refresh();
        changed_();
    }
}

void AbControls::keep(Slot slot) {
    TuneSnapshots& book = manager_.snapshots();
    book.assign(slot, book.take(nameOf(slot), manager_.data().live));
    playing_ = slot;
    controls_.setText(kOffsetLabel, "${ab_kept}");
}

void AbControls::play(Slot slot) {
    const auto played = manager_.playSnapshot(slot, controls_.checked(kMatchBox));
    if (!played) {
        return;
    }
    playing_ = slot;
    // The button shows which one plays; beside it, the volume offset that matched it.
    std::string shown;
    if (played->offsetDb != 0) {
        shown = (played->offsetDb > 0 ? "+" : "") + std::to_string(played->offsetDb) + " dB";
    }
    controls_.setText(kOffsetLabel, shown);
}

void AbControls::refresh() {
    for (const Slot slot : {Slot::A, Slot::B}) {
        const TuneSnapshots::Snapshot* kept = manager_.snapshots().in(slot);
        controls_.setChecked(buttonOf(slot), kept != nullptr && playing_ == slot, false);
        if (QWidget* w = controls_.widget(buttonOf(slot))) {
            const std::string tip = kept == nullptr ? "${ab_empty_tip}"
                                                    : std::string(nameOf(slot)) + ": " +
                                                          std::to_string(kept->tune->mainVolume) +
                                                          " dB. ${ab_play_tip}";
            w->setToolTip(QString::fromStdString(controls_.resolve(tip)));
        }
    }
}

}  // namespace oberin
