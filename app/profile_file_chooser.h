#pragma once

#include <QString>

class QWidget;

namespace oberin {

// The two kinds of profile file: one scene (.spf) or the whole unit (.wpf).
enum class ProfileKind { Scene, Whole };

// Where the user picks a profile file. The window asks with the file dialogs; tests answer
// without one. An empty path means the user cancelled.
class ProfileFileChooser {
public:
    virtual ~ProfileFileChooser() = default;

    virtual QString openPath(QWidget* owner, ProfileKind kind) = 0;
    virtual QString savePath(QWidget* owner, ProfileKind kind) = 0;
};

// The file dialogs: started in the working directory, with the kind's filter first and all
// files second; a saved name without an extension gets the kind's.
class DialogFileChooser final : public ProfileFileChooser {
public:
    QString openPath(QWidget* owner, ProfileKind kind) override;
    QString savePath(QWidget* owner, ProfileKind kind) override;
};

}  // namespace oberin
