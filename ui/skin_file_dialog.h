#pragma once

#include <QFileDialog>
#include <QString>
#include <memory>
#include <span>

namespace oberin::ui {

// One filter of a file dialog: what the user reads (a language key) and the patterns the
// dialog filters by, kept apart so that no translation can change what is listed.
struct FileFilter {
    const char* descriptionKey;  // "${file_filter_scene}"
    const char* patterns;        // "*.spf", several separated by blanks
};

// An open or save dialog starting in the working directory, with `filters` in the current
// language. It is Qt's own dialog, not the platform's, so the skin's style sheet dresses it
// like every other window of the application.
std::unique_ptr<QFileDialog> makeSkinFileDialog(QWidget* owner, std::span<const FileFilter> filters,
                                                QFileDialog::AcceptMode mode);

// Runs `dialog` modally: the chosen path, empty when the user cancelled.
QString chosenPath(QFileDialog& dialog);

}  // namespace oberin::ui
