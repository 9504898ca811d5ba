// Renders the main window, its menus and every dialog offscreen in both languages and checks
// that every text fits and no language key is left unresolved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/app_config.h"
#include "app/main_wnd.h"
#include "dialogs/auto_cal_wnd.h"
#include "dialogs/force_update_wnd.h"
#include "dialogs/link_sel_wnd.h"
#include "dialogs/msg_wnd.h"
#include "dialogs/name_msg_wnd.h"
#include "dialogs/noise_threshold_wnd.h"
#include "dialogs/scene_wnd.h"
#include "dialogs/update_fw_wnd.h"
#include "model/scene_name.h"
#include "tests/app/fake_unit_link.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_scene_jobs.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/text_fit.h"
#include "ui/keyed_text.h"
#include "ui/skin_menu.h"

namespace oberin {
namespace {

class MainWndRender : public ::testing::TestWithParam<const char*> {};

TEST_P(MainWndRender, EveryTextFitsItsControl) {
    test::LanguageScope language(QString::fromLatin1(GetParam()));
    QTemporaryDir dir;
    // The window takes its language from the configuration, as at start-up.
    ASSERT_TRUE(writeLanguageSetting(dir.path(), QLatin1String(GetParam()) == u"en" ? 0 : 1));
    test::FakeUnitLink link;
    CMainWnd w(MainWndOptions{dir.path(), false}, link);
    ASSERT_TRUE(w.loaded());
    w.show();
    // A subwoofer channel: its crossover shows the widest slope text ("24 dB/...").
    qobject_cast<QAbstractButton*>(w.control(QStringLiteral("ch_enable_4")))->click();
    const QImage image = w.grab().toImage();
    // Drawn at the screen's resolution: under QT_SCALE_FACTOR the picture has that many device
    // pixels per logical one, not a logical-size picture stretched.
    const qreal ratio = w.devicePixelRatioF();
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    EXPECT_EQ(image.size(), (QSizeF(w.size()) * ratio).toSize());

    const QString out = test::pictureFolder();
    const QString file = QStringLiteral("%1/main_%2.png").arg(out, QLatin1String(GetParam()));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    EXPECT_EQ(w.size(), QSize(1230, 650));
    // The layout's own minimum fits in the declared size, so nothing is squeezed.
    const QSize minimum = w.minimumSizeHint();
    EXPECT_LE(minimum.width(), 1230);
    EXPECT_LE(minimum.height(), 650);

    const QStringList problems = test::textFitProblems(&w) + test::rawKeyProblems(&w);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_P(MainWndRender, MenusAndWindowsFitTheirTexts) {
    test::LanguageScope language(QString::fromLatin1(GetParam()));
    const QString out = test::pictureFolder();
    for (const char* layout :
         {"xml/option_menu.ui", "xml/scene_menu.ui", "xml/advance_menu.ui", "xml/output_menu.ui"}) {
        ui::SkinMenu menu(QLatin1String(layout), nullptr);
        ASSERT_TRUE(menu.loaded()) << layout;
        menu.adjustSize();
        menu.show();
        const QString name = QFileInfo(QLatin1String(layout)).baseName();
        EXPECT_TRUE(menu.grab().save(
            QStringLiteral("%1/%2_%3.png").arg(out, name, QLatin1String(GetParam()))));
        const QStringList problems = test::textFitProblems(&menu) + test::rawKeyProblems(&menu);
        EXPECT_TRUE(problems.isEmpty())
            << layout << ": " << problems.join(QLatin1Char('\n')).toStdString();
    }
    CMsgWnd msg(nullptr);
    msg.prepare(QStringLiteral("${tips}"), QStringLiteral("${factory_default_tips}"));
    CLoadingWnd loading(nullptr);
    CAboutWnd about(nullptr, AboutIdentity{34, 15, 1});
    CMsgLinkSelWnd link(nullptr, {6, 12, 15, 18, 22, 23}, {-1, -1, -1, -1, -1, -1}, false);
    // Scene names as wide as a slot allows.
    FakeSceneJobs jobs;
    for (std::size_t i = 0; i < jobs.names.size(); ++i) {
        jobs.names[i] = makeSceneName(
            i % 2 == 0 ? u"WWWWWWWW" : u"\u97F3\u4E50\u573A\u666F\u4F4E\u97F3\u4E2D\u9AD8");
    }
    CSceneWnd scenes(nullptr, jobs, CSceneWnd::Mode::Save);
    CNameMsgWnd name(nullptr, QStringLiteral("WWWWWWWW"));
    test::FakeUnitLink unit;
    SceneProfile live;
    live.inputThreshold = kInputThresholdOff;
    live.currentSource = 5;  // four inputs
    CNoiseThresholdWnd noise(nullptr, live, unit.device(), false);
    CUpdateFwWnd upgrade(nullptr, unit.device());
    CForceUpdateWnd forced(nullptr, unit.device(), QStringLiteral("FLASH_UPG.bin"),
                           QStringLiteral("MCU_UPG.bin"));
    FakeClock clock;
    CAutoCalWnd calibration(nullptr, live, unit.device(), clock);
    for (ui::SkinDialog* w :
         std::initializer_list<ui::SkinDialog*>{&msg, &loading, &about, &link, &scenes, &name,
                                                &noise, &upgrade, &forced, &calibration}) {
        w->adjustSize();
        w->show();
        EXPECT_TRUE(w->grab().save(QStringLiteral("%1/%2_%3.png")
                                       .arg(out,
                                            QString::fromLatin1(w->metaObject()->className())
                                                .section(QStringLiteral("::"), -1),
                                            QLatin1String(GetParam()))));
        const QStringList problems = test::textFitProblems(w) + test::rawKeyProblems(w);
        EXPECT_TRUE(problems.isEmpty()) << w->metaObject()->className() << ": "
                                        << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(w->windowTitle().trimmed().isEmpty()) << w->metaObject()->className();
        w->done(0);
    }
}

// The title bars of the windows read words, and follow a language switch.
TEST(DialogTitles, AreWordsInTheChosenLanguage) {
    test::FakeUnitLink unit;
    SceneProfile live;
    FakeClock clock;
    CAutoCalWnd calibration(nullptr, live, unit.device(), clock);
    CUpdateFwWnd upgrade(nullptr, unit.device());
    CAboutWnd about(nullptr, AboutIdentity{});
    CMsgLinkSelWnd link(nullptr, {6, 12, 15, 18, 22, 23}, {-1, -1, -1, -1, -1, -1}, false);
    CNoiseThresholdWnd noise(nullptr, live, unit.device(), false);
    const struct {
        ui::SkinDialog* window;
        const char* english;
        const char* chinese;
    } cases[] = {
        {&calibration, "Auto calibration", "自动调音"},
        {&upgrade, "Firmware upgrade", "固件升级"},
        {&about, "About", "关于"},
        {&link, "Link outputs", "声道联调"},
        {&noise, "Input noise threshold", "输入噪声门限"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.window->windowTitle(), QString::fromUtf8(c.english));
    }
    test::LanguageScope chinese(QStringLiteral("cn_zh"));
    for (const auto& c : cases) {
        ui::retranslate(c.window);
        EXPECT_EQ(c.window->windowTitle(), QString::fromUtf8(c.chinese));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWndRender, ::testing::Values("en", "cn_zh"));

}  // namespace
}  // namespace oberin
