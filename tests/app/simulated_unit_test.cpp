// The window against the simulated unit through the real device link: connection at start,
// the identity in the about window, unplugging and plugging from the option menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_unit_sink.h"
#include "app/upgrade_flow.h"
#include "dialogs/msg_wnd.h"
#include "sim/sim_transport.h"
#include "tests/support/gui_events.h"
#include "tests/support/message_dismisser.h"
#include "ui/keyed_text.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::waitFor;

TEST(SimulatedUnit, ConnectsShowsItsIdentityAndFollowsThePlug) {
    QTemporaryDir dir;
    std::unique_ptr<DeviceUnitLink> link = makeDeviceUnitLink(true);
    ASSERT_TRUE(link->simulated());
    QtUnitSink sink;
    link->device().setEventSink(&sink);
    {
        CMainWnd w(MainWndOptions{dir.path(), true, nullptr, &sink.events()}, *link);
        w.connection().connectUnit(false);
        ASSERT_TRUE(waitFor([&] {
            return w.connection().state() == UnitConnection::State::Connected &&
                   w.identity().modelCode != -1;
        }));
        EXPECT_EQ(w.identity().modelCode, 34);
        EXPECT_EQ(CAboutWnd::firmwareLine(w.identity()), QStringLiteral("KX470 firmware v15.1"));
        EXPECT_EQ(ui::shownText(w.control(QStringLiteral("btnConnect"))),
                  QStringLiteral("Connected"));

        test::MessageDismisser dismisser;
        QStringList& notices = dismisser.texts;

        postWindowMessage(&w, msg::kMenuCommand, 0, QStringLiteral("option_item_sim_plug"));
        ASSERT_TRUE(waitFor([&] { return !notices.isEmpty(); }));
        EXPECT_EQ(notices, QStringList{QStringLiteral("The DSP unit has been disconnected.")});
        EXPECT_EQ(w.connection().state(), UnitConnection::State::Disconnected);
        EXPECT_FALSE(link->isOpen());
        EXPECT_EQ(w.identity().modelCode, -1);

        // With the unit away, the connect button reports that nothing answers.
        notices.clear();
        w.connection().connectUnit(true);
        ASSERT_TRUE(waitFor([&] { return !notices.isEmpty(); }));
        EXPECT_EQ(w.connection().state(), UnitConnection::State::Disconnected);

        postWindowMessage(&w, msg::kMenuCommand, 0, QStringLiteral("option_item_sim_plug"));
        ASSERT_TRUE(
            waitFor([&] { return w.connection().state() == UnitConnection::State::Connected; }));
        EXPECT_TRUE(link->isOpen());

        w.close();
        EXPECT_FALSE(link->isOpen());
    }
    link->device().setEventSink(nullptr);
}

TEST(SimulatedUnit, ItsNoticeBeforeTheHandshakeAnswerNeitherHidesNorFakesTheAnswer) {
    QTemporaryDir dir;
    auto unit = std::make_shared<sim::SimUnit>();
    DeviceUnitLink link(std::make_unique<sim::SimTransport>(unit), unit.get());
    QtUnitSink sink;
    link.device().setEventSink(&sink);
    {
        CMainWnd w(MainWndOptions{dir.path(), true, nullptr, &sink.events()}, link);
        test::MessageDismisser dismisser;

        // Accepted behind the unit's INIT notice: connected.
        unit->injectAnswerFault(sim::AnswerFault::InitFirst);
        w.connection().connectUnit(true);
        ASSERT_TRUE(waitFor([&] {
            return w.connection().state() == UnitConnection::State::Connected &&
                   w.identity().modelCode == 34;
        }));
        w.connection().disconnectUnit();

        // Refused behind the notice: the refusal is shown, the unit is held for the upgrade
        // window, and let go when that closes.
        sim::SimIdentity refusing;
        refusing.refuseHandshake = true;
        unit->setIdentity(refusing);
        unit->injectAnswerFault(sim::AnswerFault::InitFirst);
        w.connection().connectUnit(true);
        ASSERT_TRUE(waitFor([&] {
            return w.upgrades().upgradeWindow() != nullptr &&
                   w.connection().state() == UnitConnection::State::Refused;
        }));
        EXPECT_EQ(dismisser.texts,
                  QStringList{ui::formatKeyed(QStringLiteral("${device_status_unnormal}"), {})});
        w.upgrades().upgradeWindow()->done(0);
        ASSERT_TRUE(waitFor([&] { return !link.isOpen(); }));
        EXPECT_EQ(w.connection().state(), UnitConnection::State::Disconnected);
        EXPECT_FALSE(unit->state().pcConnected);
    }
    link.device().setEventSink(nullptr);
}

}  // namespace
}  // namespace oberin
