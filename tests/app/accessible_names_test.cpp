// What a screen reader says of the main window's controls: every control a user can reach has a
// name, in the chosen language, naming its output, band and unit, and following the current
// output; every value has a description of its range.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>

#include "app/app_config.h"
#include "app/main_wnd.h"
#include "tests/app/fake_unit_link.h"
#include "tests/support/accessible_walk.h"
#include "tests/support/gui_events.h"
#include "tests/support/gui_test_setup.h"

namespace oberin {
namespace {

using test::spokenDescription;
using test::spokenName;

TEST(AccessibleNames, EveryControlIsNamedInBothLanguagesAndFollowsTheOutput) {
    for (const char* language : {"en", "cn_zh"}) {
        // The language is set for this pass and also written to the settings the window reads when
        // it is built (0 for "en", 1 otherwise), so both must be done before the window is
        // constructed.
        test::LanguageScope scope{QLatin1String(language)};
        QTemporaryDir dir;
        ASSERT_TRUE(writeLanguageSetting(dir.path(), QLatin1String(language) == u"en" ? 0 : 1));
        test::FakeUnitLink link;
        CMainWnd w(MainWndOptions{dir.path(), false}, link);
        w.show();
        // Lists each reachable control that has no spoken name; the failure message gives the
        // language, the count and the controls.
        const QStringList unspoken = test::unspokenControls(w);
        EXPECT_TRUE(unspoken.isEmpty()) << language << ": " << unspoken.size() << " controls:\n"
                                        << unspoken.join(QLatin1Char('\n')).toStdString();
        // Only the English pass compares exact texts; the Chinese pass checks only that every
        // control is named.
        if (QLatin1String(language) != u"en") {
            continue;
        }
        // Index 6 is the seventh band, so the name says band 7; channel 1 is the output selected
        // when the window opens.
        EXPECT_EQ(spokenName(w.control(QStringLiteral("eq_gain_6"))),
                  QStringLiteral("Channel 1, band 7 gain, dB"));
        EXPECT_EQ(
            spokenDescription(w.control(QStringLiteral("eq_gain_6"))),
            QStringLiteral("From -18 to 12 dB. Type a value and press Return, or step it with "
                           "the Up and Down keys."));
        EXPECT_EQ(spokenName(w.control(QStringLiteral("speaker_1"))),
                  QStringLiteral("Front left tweeter"));
        EXPECT_EQ(spokenName(w.control(QStringLiteral("btn_tune_b"))), QStringLiteral("Tune B"));
        EXPECT_EQ(spokenDescription(w.control(QStringLiteral("slider_ch_delay_2"))),
                  QStringLiteral("From 0 to 15 ms. Move it with the arrow keys."));
        // Clicking the enable box at index 1 makes channel 2 the current output; the names update
        // later, so the test waits for them.
        qobject_cast<QAbstractButton*>(w.control(QStringLiteral("ch_enable_1")))->click();
        ASSERT_TRUE(test::waitFor([&] {
            return spokenName(w.control(QStringLiteral("eq_gain_6"))) ==
                   QStringLiteral("Channel 2, band 7 gain, dB");
        })) << spokenName(w.control(QStringLiteral("eq_gain_6"))).toStdString();
        // A delay box keeps its own channel (index 3 is channel 4), while the band and high-pass
        // controls follow the current output, now channel 2.
        EXPECT_EQ(spokenName(w.control(QStringLiteral("edit_ch_delay_3"))),
                  QStringLiteral("Channel 4 delay, in the unit chosen above"));
        EXPECT_EQ(spokenName(w.control(QStringLiteral("hp_freq"))),
                  QStringLiteral("Channel 2 high-pass frequency, Hz"));
    }
}

}  // namespace
}  // namespace oberin
