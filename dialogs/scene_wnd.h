#pragma once

#include <QString>

#include "device/unit_events.h"
#include "dialogs/loading_wnd.h"
#include "dialogs/scene_jobs.h"
#include "ui/skin_dialog.h"

class QLabel;
class QListWidget;

namespace oberin {

class WindowMessageEvent;

// The scene manager: lists the unit's ten stored scenes by name and loads, saves (under a typed
// name) or deletes the chosen one through SceneJobs. It only chooses and confirms; while a job
// runs it shows the loading window, which the job (1275) or the unit's acknowledgement of the
// save or the delete closes. It stays open after an action until the user closes it.
class CSceneWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    enum class Mode { Load = 0, Save = 1, Delete = 2 };

    CSceneWnd(QWidget* owner, SceneJobs& jobs, Mode mode);

    // Shows the dialog modally over `owner`; the result (0) means nothing to the callers.
    static int run(QWidget* owner, SceneJobs& jobs, Mode mode);

    Mode mode() const { return mode_; }
    // The name row `row` (scene row + 1) shows.
    QString rowText(int row) const;
    CLoadingWnd* loadingWindow() const { return loading_.window(); }

protected:
    void onMessage(const WindowMessageEvent& m) override;

private:
    void listenTo(UnitEvents& events);
    QLabel* valueOf(int row) const;
    void fillList();
    void setRowText(int row, const QString& text);
    void chooseSelected();
    // The question about `scene` by number and name (`namedKey`), or by number alone when the
    // slot is empty (`emptyKey`).
    QString sceneQuestion(const QString& namedKey, const QString& emptyKey, int scene) const;
    void load(int scene);
    void save(int scene);
    void remove(int scene);

    SceneJobs& jobs_;
    Mode mode_;
    QListWidget* list_ = nullptr;
    LoadingWindowSlot loading_{this};
    Subscription saved_;
    Subscription deleted_;
};

}  // namespace oberin
