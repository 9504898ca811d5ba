/*
 * Builds Qt's own open and save dialogs with translated filters, and runs one modally to get the
 * chosen path.
 */
#include "ui/skin_file_dialog.h"

#include <QDir>
#include <QStringList>

#include "ui/language_manager.h"

namespace oberin::ui {
namespace {

// The filter as the dialog lists it, in the current language: "Scene files (*.spf)".
QString fileFilterText(const FileFilter& filter) {
    // The description is resolved once, when the dialog is built, so a later language switch
    // leaves the listed text as it was; the patterns pass through untranslated.
    return QStringLiteral("%1 (%2)").arg(
        LanguageManager::instance().resolve(QLatin1String(filter.descriptionKey)),
        QLatin1String(filter.patterns));
}

}  // namespace

std::unique_ptr<QFileDialog> makeSkinFileDialog(QWidget* owner, std::span<const FileFilter> filters,
                                                QFileDialog::AcceptMode mode) {
    auto dialog = std::make_unique<QFileDialog>(owner);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setDirectory(QDir::currentPath());
    QStringList names;
    for (const FileFilter& f : filters) {
        names << fileFilterText(f);
    }
    dialog->setNameFilters(names);
    dialog->setAcceptMode(mode);
    // Opening accepts only a file that exists; saving accepts any name, a new one included.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    return dialog;
}

QString chosenPath(QFileDialog& dialog) {
    // A cancel and an accept with no file both give an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace oberin::ui
