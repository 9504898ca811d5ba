#pragma once

#include <QString>
#include <optional>

#include "dialogs/snapshot_actions.h"
#include "ui/skin_dialog.h"

class QListWidget;

namespace oberin {

// A scene stored on the unit as the user sees it among snapshots: "Unit scene 2 · club".
QString storedSceneTitle(int scene, const SceneName& name);

// The snapshots of the session: keep the current tune under a name, or a scene stored on the
// unit; put one in A or B; play one; delete one; open and save snapshot files. The list marks
// the snapshots in A and B.
class CSnapshotWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    CSnapshotWnd(QWidget* owner, SnapshotActions& actions);

    static int run(QWidget* owner, SnapshotActions& actions);

    // The text row `row` shows ("flat · A").
    QString rowText(int row) const;
    int rowCount() const;

private:
    void fill();
    std::optional<std::size_t> selected() const;
    void keepCurrent();
    void putIn(TuneSnapshots::Slot slot);

    SnapshotActions& actions_;
    QListWidget* list_ = nullptr;
};

}  // namespace oberin
