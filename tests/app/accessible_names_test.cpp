// What a screen reader says of the main window's controls: every control a user can reach has a
// name, in the chosen language, naming its output, band and unit, and following the current
// output.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/app_config.h"
#include "app/main_wnd.h"
#include "tests/app/fake_unit_link.h"
#include "tests/support/gui_events.h"
#include "tests/support/gui_test_setup.h"

namespace oberin {
namespace {

QString spokenName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Name).trimmed() : QString();
}

// The visible controls of `root` a user can act on, each with the name a screen reader says.
QStringList unnamedControls(QWidget& root) {
    QStringList unnamed;
    for (QWidget* c : root.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&root)) {
            continue;
        }
        const bool acts = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                          qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSlider*>(c) ||
                          qobject_cast<QAbstractSpinBox*>(c) || c->focusPolicy() != Qt::NoFocus;
        if (acts && spokenName(c).isEmpty()) {
            unnamed << QStringLiteral("%1 '%2' in '%3'")
                           .arg(QLatin1String(c->metaObject()->className()), c->objectName(),
                                c->parentWidget() ? c->parentWidget()->objectName() : QString());
        }
    }
    return unnamed;
}

TEST(AccessibleNames, EveryControlIsNamedInBothLanguagesAndFollowsTheOutput) {
    for (const char* language : {"en", "cn_zh"}) {
        test::LanguageScope scope{QLatin1String(language)};
        QTemporaryDir dir;
        ASSERT_TRUE(writeLanguageSetting(dir.path(), QLatin1String(language) == u"en" ? 0 : 1));
        test::FakeUnitLink link;
        CMainWnd w(MainWndOptions{dir.path(), false}, link);
        w.show();
        const QStringList unnamed = unnamedControls(w);
        EXPECT_TRUE(unnamed.isEmpty()) << language << ": " << unnamed.size() << " without a name:\n"
                                       << unnamed.join(QLatin1Char('\n')).toStdString();
        if (QLatin1String(language) != u"en") {
            continue;
        }
        EXPECT_EQ(spokenName(w.control(QStringLiteral("eq_gain_6"))),
                  QStringLiteral("Channel 1, band 7 gain, dB"));
        qobject_cast<QAbstractButton*>(w.control(QStringLiteral("ch_enable_1")))->click();
        ASSERT_TRUE(test::waitFor([&] {
            return spokenName(w.control(QStringLiteral("eq_gain_6"))) ==
                   QStringLiteral("Channel 2, band 7 gain, dB");
        })) << spokenName(w.control(QStringLiteral("eq_gain_6"))).toStdString();
        EXPECT_EQ(spokenName(w.control(QStringLiteral("edit_ch_delay_3"))),
                  QStringLiteral("Channel 4 delay, in the unit chosen above"));
        EXPECT_EQ(spokenName(w.control(QStringLiteral("hp_freq"))),
                  QStringLiteral("Channel 2 high-pass frequency, Hz"));
    }
}

}  // namespace
}  // namespace oberin
