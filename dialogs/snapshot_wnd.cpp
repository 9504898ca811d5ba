#include "dialogs/snapshot_wnd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "model/scene_name.h"
#include "ui/keyed_text.h"

namespace oberin {

using Slot = TuneSnapshots::Slot;
using ui::NameMatch;
using ui::Notification;

QString storedSceneTitle(int scene, const SceneName& name) {
    QString text =
        ui::formatKeyed(QStringLiteral("${snapshot_scene_name}"), {QString::number(scene)});
    if (!sceneNameEmpty(name)) {
        text += QStringLiteral(" \u00B7 ") + QString::fromStdU16String(sceneNameText(name));
    }
    return text;
}

CSnapshotWnd::CSnapshotWnd(QWidget* owner, SnapshotActions& actions)
    : SkinDialog(QStringLiteral("XML_SNAPSHOTS"), QStringLiteral("snapshotwnd"), owner),
      actions_(actions),
      list_(qobject_cast<QListWidget*>(control(QStringLiteral("snapshot_list")))) {
    const QStringList click{ui::notify::kClick};
    const auto on = [&](const char* name, std::function<void()> action) {
        routes().add(click, NameMatch::Is, {QLatin1String(name)},
                     [action = std::move(action)](const Notification&) { action(); });
    };
    on("snapshot_take", [this] { keepCurrent(); });
    on("snapshot_to_a", [this] { putIn(Slot::A); });
    on("snapshot_to_b", [this] { putIn(Slot::B); });
    on("snapshot_play", [this] {
        if (const auto index = selected()) {
            actions_.play(*index);
        }
    });
    on("snapshot_delete", [this] {
        if (const auto index = selected()) {
            actions_.snapshots().remove(*index);
            actions_.slotsChanged();
            fill();
        }
    });
    on("snapshot_from_scene", [this] {
        auto* scenes = qobject_cast<QComboBox*>(control(QStringLiteral("scene_combo")));
        const int scene = scenes != nullptr ? scenes->currentIndex() + 1 : 0;
        if (scene > 0) {
            actions_.keepStoredScene(scene, [this] { fill(); });
        }
    });
    on("snapshot_open", [this] {
        actions_.open();
        fill();
    });
    on("snapshot_save", [this] { actions_.save(); });
    on("cancel_btn", [this] { done(0); });
    routes().add({ui::notify::kItemActivate}, NameMatch::Is, {QStringLiteral("snapshot_list")},
                 [this](const Notification&) {
                     if (const auto index = selected()) {
                         actions_.play(*index);
                     }
                 });
    if (auto* name = qobject_cast<QLineEdit*>(control(QStringLiteral("snapshot_name")))) {
        // What a user does first is name and keep the tune: typing goes there at once, and
        // Return is the keep button (the dialog's default, so it fires once).
        name->setFocus(Qt::OtherFocusReason);
    }
    if (auto* keep = qobject_cast<QPushButton*>(control(QStringLiteral("snapshot_take")))) {
        keep->setDefault(true);
    }
    if (list_ != nullptr) {
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    if (auto* scenes = qobject_cast<QComboBox*>(control(QStringLiteral("scene_combo")))) {
        const auto& names = actions_.sceneNames();
        for (int n = 1; n <= scenes->count() && n <= kStoredScenes; ++n) {
            scenes->setItemText(n - 1, storedSceneTitle(n, names[static_cast<std::size_t>(n - 1)]));
        }
    }
    fill();
}

int CSnapshotWnd::run(QWidget* owner, SnapshotActions& actions) {
    CSnapshotWnd w(owner, actions);
    return w.exec();
}

void CSnapshotWnd::fill() {
    if (list_ == nullptr) {
        return;
    }
    const int keep = list_->currentRow();
    const TuneSnapshots& book = actions_.snapshots();
    list_->clear();
    for (std::size_t i = 0; i < book.all().size(); ++i) {
        QString text = QString::fromStdString(book.all()[i].name);
        for (const auto& [slot, mark] : {std::pair{Slot::A, "A"}, std::pair{Slot::B, "B"}}) {
            if (book.indexIn(slot) == i) {
                text += QStringLiteral(" \u00B7 ") + QLatin1String(mark);
            }
        }
        list_->addItem(text);
    }
    list_->setCurrentRow(std::min(keep, list_->count() - 1));
}

std::optional<std::size_t> CSnapshotWnd::selected() const {
    const int row = list_ != nullptr ? list_->currentRow() : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= actions_.snapshots().all().size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(row);
}

void CSnapshotWnd::keepCurrent() {
    auto* edit = qobject_cast<QLineEdit*>(control(QStringLiteral("snapshot_name")));
    QString name = edit != nullptr ? edit->text().trimmed() : QString();
    if (name.isEmpty()) {
        name = ui::formatKeyed(QStringLiteral("${snapshot_default_name}"),
                               {QString::number(actions_.snapshots().all().size() + 1)});
    }
    actions_.keepCurrent(name.toStdString());
    if (edit != nullptr) {
        edit->clear();
    }
    fill();
    if (list_ != nullptr) {
        // The snapshot just kept is the one chosen next (for A or B).
        const auto& all = actions_.snapshots().all();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].name == name.toStdString()) {
                list_->setCurrentRow(static_cast<int>(i));
            }
        }
    }
}

void CSnapshotWnd::putIn(Slot slot) {
    if (const auto index = selected()) {
        actions_.snapshots().assign(slot, *index);
        actions_.slotsChanged();
        fill();
    }
}

QString CSnapshotWnd::rowText(int row) const {
    const QListWidgetItem* item = list_ != nullptr ? list_->item(row) : nullptr;
    return item != nullptr ? item->text() : QString();
}

int CSnapshotWnd::rowCount() const {
    return list_ != nullptr ? list_->count() : 0;
}

}  // namespace oberin
