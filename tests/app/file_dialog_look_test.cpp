// The profile and firmware file dialogs: their filters in the chosen language, the dialog in
// the skin's dark colours rather than the platform's own look.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDir>
#include <QTest>
#include <memory>
#include <vector>

#include "app/profile_file_chooser.h"
#include "dialogs/update_fw_wnd.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/text_fit.h"

namespace oberin {
namespace {

// Each language must give the same filter lists for the Open and Save modes.
TEST(FileDialogLook, FiltersAreInTheChosenLanguage) {
    // Each row holds one language's expected name filters: scene and whole-unit lists each end
    // with an all-files entry, and the firmware list has just one filter naming the two image
    // files.
    const struct {
        const char* language;
        QStringList scene;
        QStringList whole;
        QStringList firmware;
    } cases[] = {
        {"en",
         {QStringLiteral("Scene files (*.spf)"), QStringLiteral("All files (*)")},
         {QStringLiteral("Whole-unit files (*.wpf)"), QStringLiteral("All files (*)")},
         {QStringLiteral("Firmware images (OA_AUDIO_MCU_UPG.bin OA_AUDIO_FLASH_UPG.bin)")}},
        {"cn_zh",
         {QStringLiteral("场景配置文件 (*.spf)"), QStringLiteral("所有文件 (*)")},
         {QStringLiteral("整机配置文件 (*.wpf)"), QStringLiteral("所有文件 (*)")},
         {QStringLiteral("固件文件 (OA_AUDIO_MCU_UPG.bin OA_AUDIO_FLASH_UPG.bin)")}},
    };
    for (const auto& c : cases) {
        // The language is held only for this pass of the loop, so the second row's dialogs are
        // built in its own language.
        test::LanguageScope language{QLatin1String(c.language)};
        for (auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
            EXPECT_EQ(makeProfileFileDialog(nullptr, ProfileKind::Scene, mode)->nameFilters(),
                      c.scene)
                << c.language;
            EXPECT_EQ(makeProfileFileDialog(nullptr, ProfileKind::Whole, mode)->nameFilters(),
                      c.whole)
                << c.language;
        }
        // The firmware dialog takes no kind or mode, so it is checked once per language.
        EXPECT_EQ(makeFirmwareFileDialog(nullptr)->nameFilters(), c.firmware) << c.language;
    }
}

// An open dialog accepts only an existing file and starts in the working directory; a save dialog
// accepts any name and appends "wpf" when none is typed.
TEST(FileDialogLook, OpenAndSaveAsTheKindAsks) {
    auto open = makeProfileFileDialog(nullptr, ProfileKind::Scene, QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->directory().absolutePath(), QDir::current().absolutePath());
    auto save = makeProfileFileDialog(nullptr, ProfileKind::Whole, QFileDialog::AcceptSave);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(save->defaultSuffix(), QStringLiteral("wpf"));
    EXPECT_EQ(makeFirmwareFileDialog(nullptr)->fileMode(), QFileDialog::ExistingFile);
}

// The parameter is a language code, run once for "en" and once for "cn_zh".
class FileDialogRender : public ::testing::TestWithParam<const char*> {};

// The dialog's background and its file lists are as dark as the skin's windows, and nothing in
// it is left as a language key.
TEST_P(FileDialogRender, WearsTheSkinsDarkColours) {
    test::LanguageScope language{QLatin1String(GetParam())};
    // The dialogs are owned here, so each one is destroyed when the test ends.
    std::vector<std::unique_ptr<QFileDialog>> dialogs;
    dialogs.push_back(makeProfileFileDialog(nullptr, ProfileKind::Scene, QFileDialog::AcceptSave));
    dialogs.push_back(makeFirmwareFileDialog(nullptr));
    for (const auto& dialog : dialogs) {
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->resize(640, 420);
        dialog->show();
        // The test stops here if the window is never exposed, because a grab taken before then
        // would not show the drawn dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        const QImage image = dialog->grab().toImage();
        const QString out = QStringLiteral(OBERIN_TEST_OUTPUT_DIR);
        QDir().mkpath(out);
        // Saved pictures are named by kind and language, as in "file_dialog_save_cn_zh.png"; any
        // dialog that is not in save mode is named "firmware".
        EXPECT_TRUE(image.save(QStringLiteral("%1/file_dialog_%2_%3.png")
                                   .arg(out,
                                        dialog->acceptMode() == QFileDialog::AcceptSave
                                            ? QStringLiteral("save")
                                            : QStringLiteral("firmware"),
                                        QLatin1String(GetParam()))));
        // Pixel (2, 2) lies near the top-left edge, in the dialog's background; a lightness below
        // 60 out of 255 counts as dark.
        EXPECT_LT(image.pixelColor(2, 2).lightness(), 60);
        int views = 0;
        // Hidden views and viewports narrower than 8 pixels are skipped. The colour is sampled 3
        // pixels in from the viewport's bottom-right corner.
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || view->viewport()->width() < 8) {
                continue;
            }
            ++views;
            const QImage inside = view->viewport()->grab().toImage();
            const QColor corner = inside.pixelColor(inside.width() - 3, inside.height() - 3);
            EXPECT_LT(corner.lightness(), 60) << view->metaObject()->className();
        }
        // At least one list must have been checked, so the loop cannot pass with nothing to look
        // at.
        EXPECT_GT(views, 0);
        const QStringList raw = test::rawKeyProblems(dialog.get());
        EXPECT_TRUE(raw.isEmpty()) << raw.join(QLatin1Char('\n')).toStdString();
        // Each dialog is closed before the next one is shown.
        dialog->reject();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FileDialogRender, ::testing::Values("en", "cn_zh"));

}  // namespace
}  // namespace oberin
