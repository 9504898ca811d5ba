#include "app/profile_file_chooser.h"

#include <array>

#include "ui/skin_file_dialog.h"

namespace oberin {
namespace {

constexpr ui::FileFilter kAllFiles{"${file_filter_all}", "*"};
// Each kind's own files first, all files second.
constexpr std::array<ui::FileFilter, 2> kSceneFilters{
    {{"${file_filter_scene}", "*.spf"}, kAllFiles}};
constexpr std::array<ui::FileFilter, 2> kWholeFilters{
    {{"${file_filter_whole}", "*.wpf"}, kAllFiles}};

}  // namespace

std::unique_ptr<QFileDialog> makeProfileFileDialog(QWidget* owner, ProfileKind kind,
                                                   QFileDialog::AcceptMode mode) {
    auto dialog = ui::makeSkinFileDialog(
        owner, kind == ProfileKind::Scene ? kSceneFilters : kWholeFilters, mode);
    if (mode == QFileDialog::AcceptSave) {
        dialog->setDefaultSuffix(kind == ProfileKind::Scene ? QStringLiteral("spf")
                                                            : QStringLiteral("wpf"));
    }
    return dialog;
}

QString DialogFileChooser::openPath(QWidget* owner, ProfileKind kind) {
    return ui::chosenPath(*makeProfileFileDialog(owner, kind, QFileDialog::AcceptOpen));
}

QString DialogFileChooser::savePath(QWidget* owner, ProfileKind kind) {
    return ui::chosenPath(*makeProfileFileDialog(owner, kind, QFileDialog::AcceptSave));
}

}  // namespace oberin
