// Renders the main window offscreen in both languages and checks that every text fits.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/app_config.h"
#include "app/main_wnd.h"
#include "dialogs/link_sel_wnd.h"
#include "dialogs/msg_wnd.h"
#include "dialogs/name_msg_wnd.h"
#include "dialogs/noise_threshold_wnd.h"
#include "dialogs/scene_wnd.h"
#include "model/scene_name.h"
#include "tests/app/fake_unit_link.h"
#include "tests/support/fake_scene_jobs.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/text_fit.h"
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
    const QImage image = w.grab().toImage();

    const QString out = QStringLiteral(OBERIN_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    const QString file = QStringLiteral("%1/main_%2.png").arg(out, QLatin1String(GetParam()));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    EXPECT_EQ(w.size(), QSize(1230, 650));
    // The layout's own minimum fits in the declared size, so nothing is squeezed.
    const QSize minimum = w.minimumSizeHint();
    EXPECT_LE(minimum.width(), 1230);
    EXPECT_LE(minimum.height(), 650);

    const QStringList problems = test::textFitProblems(&w);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_P(MainWndRender, MenusAndWindowsFitTheirTexts) {
    test::LanguageScope language(QString::fromLatin1(GetParam()));
    const QString out = QStringLiteral(OBERIN_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    for (const char* layout :
         {"xml/option_menu.ui", "xml/scene_menu.ui", "xml/advance_menu.ui", "xml/output_menu.ui"}) {
        ui::SkinMenu menu(QLatin1String(layout), nullptr);
        ASSERT_TRUE(menu.loaded()) << layout;
        menu.adjustSize();
        menu.show();
        const QString name = QFileInfo(QLatin1String(layout)).baseName();
        EXPECT_TRUE(menu.grab().save(
            QStringLiteral("%1/%2_%3.png").arg(out, name, QLatin1String(GetParam()))));
        const QStringList problems = test::textFitProblems(&menu);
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
    for (ui::SkinDialog* w : std::initializer_list<ui::SkinDialog*>{&msg, &loading, &about, &link,
                                                                    &scenes, &name, &noise}) {
        w->adjustSize();
        w->show();
        EXPECT_TRUE(w->grab().save(QStringLiteral("%1/%2_%3.png")
                                       .arg(out,
                                            QString::fromLatin1(w->metaObject()->className())
                                                .section(QStringLiteral("::"), -1),
                                            QLatin1String(GetParam()))));
        const QStringList problems = test::textFitProblems(w);
        EXPECT_TRUE(problems.isEmpty()) << w->objectName().toStdString() << ": "
                                        << problems.join(QLatin1Char('\n')).toStdString();
        w->done(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWndRender, ::testing::Values("en", "cn_zh"));

}  // namespace
}  // namespace oberin
