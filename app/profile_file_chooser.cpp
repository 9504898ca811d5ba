#include "app/profile_file_chooser.h"

#include <array>

#include "ui/skin_file_dialog.h"

namespace oberin {
namespace {

constexpr ui::FileFilter kAllFiles{"${file_filter_all}", "*"};

// Each kind's own files first, all files second, and the suffix a saved name gets.
struct KindFiles {
    std::array<ui::FileFilter, 2> filters;
    const char* suffix;
};
constexpr std::array<KindFiles, 8> kKindFiles{{
    {{{{"${file_filter_scene}", "*.spf"}, kAllFiles}}, "spf"},
    {{{{"${file_filter_whole}", "*.wpf"}, kAllFiles}}, "wpf"},
    {{{{"${file_filter_snapshots}", "*.snapshots"}, kAllFiles}}, "snapshots"},
    {{{{"${file_filter_measurement}", "*.txt *.frd *.csv"}, kAllFiles}}, "txt"},
    {{{{"${file_filter_target}", "*.txt *.csv"}, kAllFiles}}, "txt"},
    {{{{"${file_filter_filters}", "*.txt"}, kAllFiles}}, "txt"},
    {{{{"${file_filter_biquads}", "*.txt"}, kAllFiles}}, "txt"},
    {{{{"${file_filter_yaml}", "*.yml *.yaml"}, kAllFiles}}, "yml"},
}};

}  // namespace

std::unique_ptr<QFileDialog> makeProfileFileDialog(QWidget* owner, ProfileKind kind,
                                                   QFileDialog::AcceptMode mode) {
    const KindFiles& files = kKindFiles[static_cast<std::size_t>(kind)];
    auto dialog = ui::makeSkinFileDialog(owner, files.filters, mode);
    if (mode == QFileDialog::AcceptSave) {
        dialog->setDefaultSuffix(QLatin1String(files.suffix));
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
