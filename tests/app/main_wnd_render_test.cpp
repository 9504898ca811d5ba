// Renders the main window offscreen in both languages and checks that every text fits.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/app_config.h"
#include "app/main_wnd.h"
#include "tests/app/fake_unit_link.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/text_fit.h"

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

INSTANTIATE_TEST_SUITE_P(Languages, MainWndRender, ::testing::Values("en", "cn_zh"));

}  // namespace
}  // namespace oberin
