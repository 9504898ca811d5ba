#include "dialogs/scene_wnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

#include "common/debug_log.h"
#include "device/unit_events.h"
#include "dialogs/msg_wnd.h"
#include "dialogs/name_msg_wnd.h"
#include "model/scene_name.h"
#include "ui/keyed_text.h"
#include "ui/window_message.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

namespace {

struct ModeTexts {
    const char* title;
    const char* confirm;
};

// Per mode: the title and the caption of "confirm_btn"; "cancel_btn" always reads "${exit}".
constexpr ModeTexts kModeTexts[] = {
    {"${load_scene}", "${load}"},
    {"${save_as_scene}", "${save}"},
    {"${delete_scene}", "${delete}"},
};

const QString kTipsCaption = QStringLiteral("${tips}");

QString nameText(const SceneName& slot) {
    return QString::fromStdU16String(sceneNameText(slot));
}

QWidget* makeRow(int row, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("listitem_%1").arg(row));
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(6);
    auto* number = new QLabel(QString::number(row + 1), w);
    number->setObjectName(QStringLiteral("scene_index"));
    number->setProperty("class", QStringLiteral("sceneNumber"));
    number->setFixedWidth(44);
    auto* value = new QLabel(w);
    value->setObjectName(QStringLiteral("value"));
    value->setProperty("class", QStringLiteral("sceneName"));
    layout->addWidget(number);
    layout->addWidget(value, 1);
    return w;
}

}  // namespace

CSceneWnd::CSceneWnd(QWidget* owner, SceneJobs& jobs, Mode mode)
    : SkinDialog(QStringLiteral("XML_SENCE_PROFILE"), QStringLiteral("scenewnd"), owner),
      jobs_(jobs),
      mode_(mode),
      list_(qobject_cast<QListWidget*>(control(QStringLiteral("listview")))) {
    routes()
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("confirm_btn")},
             [this](const Notification&) {
                 OLOG("Click confirm_btn\n");
                 chooseSelected();
             })
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("cancel_btn")},
             [this](const Notification&) {
                 OLOG("Click cancel_btn\n");
                 done(0);
             })
        .add({ui::notify::kItemActivate}, NameMatch::Is, {QStringLiteral("listview")},
             [this](const Notification&) { chooseSelected(); });

    const ModeTexts& texts = kModeTexts[static_cast<int>(mode)];
    QWidget* title = control(QStringLiteral("MessageTitle"));
    ui::setKeyedText(title, QLatin1String(texts.title));
    ui::setKeyedWindowTitle(this, QLatin1String(texts.title));
    ui::setKeyedText(control(QStringLiteral("confirm_btn")), QLatin1String(texts.confirm));
    ui::setKeyedText(control(QStringLiteral("cancel_btn")), QStringLiteral("${exit}"));

    if (list_ != nullptr) {
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        for (int row = 0; row < kStoredScenes; ++row) {
            auto* item = new QListWidgetItem(list_);
            QWidget* rowWidget = makeRow(row, list_);
            item->setSizeHint(QSize(0, 26));
            list_->setItemWidget(item, rowWidget);
        }
    }
    fillList();
    if (UnitEvents* events = jobs_.unitEvents()) {
        listenTo(*events);
    }
}

void CSceneWnd::listenTo(UnitEvents& events) {
    saved_ = events.subscribe<SceneSavedReport>([this](const SceneSavedReport&) {
        loading_.close();
        CMsgWnd::notice(this, QStringLiteral("${save_scene_ok}"));
    });
    deleted_ = events.subscribe<SceneDeletedReport>(
        [this](const SceneDeletedReport&) { loading_.close(); });
}

int CSceneWnd::run(QWidget* owner, SceneJobs& jobs, Mode mode) {
    CSceneWnd w(owner, jobs, mode);
    return w.exec();
}

QLabel* CSceneWnd::valueOf(int row) const {
    QListWidgetItem* item = list_ != nullptr ? list_->item(row) : nullptr;
    QWidget* rowWidget = item != nullptr ? list_->itemWidget(item) : nullptr;
    return rowWidget != nullptr ? rowWidget->findChild<QLabel*>(QStringLiteral("value")) : nullptr;
}

QString CSceneWnd::rowText(int row) const {
    const QLabel* value = valueOf(row);
    return value != nullptr ? value->text() : QString();
}

void CSceneWnd::setRowText(int row, const QString& text) {
    if (QLabel* value = valueOf(row)) {
        value->setText(text);  // a name is shown as typed, never read as a language key
    }
}

void CSceneWnd::fillList() {
    const auto& names = jobs_.sceneNames();
    for (int row = 0; row < kStoredScenes; ++row) {
        setRowText(row, nameText(names[static_cast<std::size_t>(row)]));
    }
}

void CSceneWnd::chooseSelected() {
    const QList<QListWidgetItem*> selected =
        list_ != nullptr ? list_->selectedItems() : QList<QListWidgetItem*>();
    const int s = selected.isEmpty() ? -1 : list_->row(selected.first());
    if (s < 0 || s >= kStoredScenes) {
        return;
    }
    switch (mode_) {
        case Mode::Load:
            OLOG("SENCE_LOAD id = %d\n", s);
            load(s + 1);
            break;
        case Mode::Save:
            OLOG("SENCE_SAVE id = %d\n", s);
            save(s + 1);
            break;
        case Mode::Delete:
            OLOG("SENCE_DELETE id = %d\n", s);
            remove(s + 1);
            break;
    }
}

QString CSceneWnd::sceneQuestion(const QString& namedKey, const QString& emptyKey,
                                 int scene) const {
    const SceneName& slot = jobs_.sceneNames()[static_cast<std::size_t>(scene - 1)];
    const QString number = QString::number(scene);
    return sceneNameEmpty(slot) ? ui::formatKeyed(emptyKey, {number})
                                : ui::formatKeyed(namedKey, {number, nameText(slot)});
}

void CSceneWnd::load(int scene) {
    OLOG("LoadSence\n");
    if (CMsgWnd::ask(this, kTipsCaption,
                     sceneQuestion(QStringLiteral("${load_scene_tips1}"),
                                   QStringLiteral("${load_scene_tips2}"), scene)) != 1) {
        return;
    }
    loading_.open();
    jobs_.loadScene(scene, this);
}

// The slot keeps its name until a save really starts: a refused or cancelled save leaves the
// model as the unit has it.
void CSceneWnd::save(int scene) {
    OLOG("SaveSence\n");
    auto& names = jobs_.sceneNames();
    const auto index = static_cast<std::size_t>(scene - 1);
    if (!sceneNameEmpty(names[index]) &&
        CMsgWnd::ask(this, kTipsCaption,
                     ui::formatKeyed(QStringLiteral("${save_scene_overwrite}"),
                                     {QString::number(scene)})) != 1) {
        return;
    }
    QString typed = nameText(names[index]);
    if (CNameMsgWnd::ask(this, typed) != 1) {
        return;
    }
    const SceneName name = makeSceneName(typed.toStdU16String());
    if (sceneNameEmpty(name)) {
        return;  // an empty name saves nothing
    }
    const QString shown = nameText(name);
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k != index && nameText(names[k]) == shown) {
            CMsgWnd::notice(this,
                            ui::formatKeyed(QStringLiteral("${same_name_tips}"),
                                            {shown, QString::number(k + 1), nameText(names[k])}));
            return;
        }
    }
    names[index] = name;
    setRowText(static_cast<int>(index), shown);
    loading_.open();
    jobs_.saveScene(scene, name, this);
}

// A deleted scene cannot be had back, so the user confirms it by number and name first.
void CSceneWnd::remove(int scene) {
    OLOG("DeleteSence\n");
    if (CMsgWnd::ask(this, kTipsCaption,
                     sceneQuestion(QStringLiteral("${delete_scene_tips1}"),
                                   QStringLiteral("${delete_scene_tips2}"), scene)) != 1) {
        return;
    }
    loading_.open();
    jobs_.sceneNames()[static_cast<std::size_t>(scene - 1)] = SceneName{};
    fillList();
    jobs_.deleteScene(scene, this);
}

void CSceneWnd::onMessage(const WindowMessageEvent& m) {
    switch (m.message()) {
        case msg::kOpenLoading:
            loading_.open();
            break;
        case msg::kCloseLoading:
            loading_.close();
            // A job the unit did not take: the list shows the names as the model has them.
            fillList();
            break;
        default:
            break;
    }
}

}  // namespace oberin
