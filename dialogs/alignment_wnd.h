#pragma once

#include <QString>

#include "manager/time_alignment.h"
#include "ui/skin_dialog.h"

namespace oberin {

// The time alignment assistant: the user types each output's distance from the listening
// position, the unit and the cabin temperature; the delays proposed show beside the current
// ones as they type, and "Apply" takes them.
class CAlignmentWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    enum Result { Closed = 0, Apply = 1 };

    CAlignmentWnd(QWidget* owner, const SceneProfile& live, const AlignmentInput& remembered);

    // What is typed now; a field that holds no number counts as empty and is named in the note.
    AlignmentInput input() const;
    const AlignmentPlan& plan() const { return plan_; }

    // Proposes again from what is typed.
    void update();

private:
    const SceneProfile& live_;
    AlignmentPlan plan_;
};

}  // namespace oberin
