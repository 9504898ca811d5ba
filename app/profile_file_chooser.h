#pragma once

#include <QFileDialog>
#include <QString>
#include <memory>

namespace oberin {

// The kinds of file the window opens and saves: one scene (.spf), the whole unit (.wpf), the
// user's snapshots (.snapshots), and the files of other tools: a measurement, a target curve,
// filters (text, coefficients, YAML).
enum class ProfileKind { Scene, Whole, Snapshots, Measurement, Target, FilterText, Biquads, Yaml };

// Where the user picks a profile file. The window asks with the file dialogs; tests answer
// without one. An empty path means the user cancelled.
class ProfileFileChooser {
public:
    virtual ~ProfileFileChooser() = default;

    virtual QString openPath(QWidget* owner, ProfileKind kind) = 0;
    virtual QString savePath(QWidget* owner, ProfileKind kind) = 0;
};

// The open or save dialog for a kind of profile file, in the skin's look and the current
// language: started in the working directory, with the kind's filter first and all files
// second; a saved name without an extension gets the kind's.
std::unique_ptr<QFileDialog> makeProfileFileDialog(QWidget* owner, ProfileKind kind,
                                                   QFileDialog::AcceptMode mode);

// The file dialogs of makeProfileFileDialog.
class DialogFileChooser final : public ProfileFileChooser {
public:
    QString openPath(QWidget* owner, ProfileKind kind) override;
    QString savePath(QWidget* owner, ProfileKind kind) override;
};

}  // namespace oberin
