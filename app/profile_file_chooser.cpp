#include "app/profile_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace oberin {
namespace {

// The filters as the unit's makers named them; the patterns in parentheses are what the dialog
// filters by.
QStringList filtersFor(ProfileKind kind) {
    const QString all = QStringLiteral("所有文件(*.*)");
    if (kind == ProfileKind::Scene) {
        return {QStringLiteral("场景配置文件(*.spf)"), all};
    }
    return {QStringLiteral("整机配置文件(*.wpf)"), all};
}

QString chosen(QWidget* owner, ProfileKind kind, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner);
    dialog.setDirectory(QDir::currentPath());
    dialog.setNameFilters(filtersFor(kind));
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(kind == ProfileKind::Scene ? QStringLiteral("spf")
                                                           : QStringLiteral("wpf"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString DialogFileChooser::openPath(QWidget* owner, ProfileKind kind) {
    return chosen(owner, kind, QFileDialog::AcceptOpen);
}

QString DialogFileChooser::savePath(QWidget* owner, ProfileKind kind) {
    return chosen(owner, kind, QFileDialog::AcceptSave);
}

}  // namespace oberin
