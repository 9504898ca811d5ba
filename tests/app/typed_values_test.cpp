// Every typed number field of the real main window against the simulated unit. A text that
// holds no number is put back, shown as not taken and never sent; a number past a limit is
// limited; and Q, gain and delay are shown, kept, sent and read back on the unit's own steps.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <optional>
#include <vector>

#include "device/protocol.h"
#include "device/unit_commands.h"
#include "device/value_encoding.h"
#include "graph/ui_equalizer.h"
#include "manager/equalizer_manager.h"
#include "response/eq_plot_geometry.h"
#include "tests/app/simulated_window.h"
#include "tests/support/gui_events.h"
#include "tests/support/message_dismisser.h"
#include "ui/arrow_edit.h"
#include "ui/keyed_text.h"
#include "ui/rejected_text.h"

namespace oberin {
namespace {

using test::sendMouse;
using test::waitFor;

constexpr int kBand = 17;  // 1000 Hz

const EqBand& modelBand(const SceneProfile& p) {
    return p.bands[0][kBand];
}
EqBandValue unitBand(const sim::SimScene& s) {
    return decodeEqBand(s.outputs[0].bands[kBand]);
}

// A typed field: its control, the item its writes carry, and the value it stands for in the
// window's model and in the unit's live scene.
struct Field {
    const char* name;
    std::uint8_t item;
    double (*model)(const SceneProfile&);
    double (*unit)(const sim::SimScene&);
};

const Field kMainVolume{"edit_main_volume", dsp_item::kVolume,
                        [](const SceneProfile& p) { return 1.0 * p.mainVolume; },
                        [](const sim::SimScene& s) { return 1.0 * s.mainVolumeDb; }};
const Field kLevel{"edit_ch_volume_0", dsp_item::kTrim,
                   [](const SceneProfile& p) { return 1.0 * p.channels[0].gain; },
                   [](const sim::SimScene& s) { return 1.0 * s.outputs[0].gainDb; }};
const Field kDelay{"edit_ch_delay_0", dsp_item::kDelay,
                   [](const SceneProfile& p) { return 1.0 * p.channels[0].delay; },
                   [](const sim::SimScene& s) { return 1.0 * decodeDelay(s.outputs[0].delay); }};
const Field kHighPass{"hp_freq", dsp_item::kFilter,
                      [](const SceneProfile& p) { return 1.0 * p.channels[0].crossover.hpFreq(); },
                      [](const sim::SimScene& s) { return 1.0 * s.outputs[0].highPass.frequency; }};
const Field kLowPass{"lp_freq", dsp_item::kFilter,
                     [](const SceneProfile& p) { return 1.0 * p.channels[0].crossover.lpFreq(); },
                     [](const sim::SimScene& s) { return 1.0 * s.outputs[0].lowPass.frequency; }};
const Field kBandFreq{"eq_freq_17", dsp_item::kEq,
                      [](const SceneProfile& p) { return 1.0 * modelBand(p).freq; },
                      [](const sim::SimScene& s) { return 1.0 * unitBand(s).frequency; }};
const Field kBandQ{"eq_q_17", dsp_item::kEq,
                   [](const SceneProfile& p) { return 1.0 * modelBand(p).q; },
                   [](const sim::SimScene& s) { return 1.0 * unitBand(s).q; }};
const Field kBandGain{"eq_gain_17", dsp_item::kEq,
                      [](const SceneProfile& p) { return 1.0 * modelBand(p).gain; },
                      [](const sim::SimScene& s) { return 1.0 * unitBand(s).gain; }};

// One text typed into a field that holds `start`: the value and text it leaves, and whether the
// unit is sent a write (a text with no number, or a value the field holds already, sends
// nothing at all).
struct Row {
    const Field* field;
    const char* start;
    const char* typed;
    double value;
    const char* shown;
    enum Outcome { Sent, Kept, Rejected } outcome;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.field->name << " from \"" << r.start << "\" typed \"" << r.typed << "\"";
}

// The texts every field is tried with: no number at all ("abc", "", " ", "-"), a number far
// past the range ("1e9"), a decimal comma ("12,5": real
// fields read 12.5, integer fields 12) and values past each end.
const Row kRows[] = {
    // Main volume, -60 (off) to +6 dB: "abc" must never become 0 dB.
    {&kMainVolume, "-25", "abc", -25, "-25dB", Row::Rejected},
    {&kMainVolume, "-25", "", -25, "-25dB", Row::Rejected},
    {&kMainVolume, "-25", " ", -25, "-25dB", Row::Rejected},
    {&kMainVolume, "-25", "-", -25, "-25dB", Row::Rejected},
    {&kMainVolume, "-25", "1e9", 6, "6dB", Row::Sent},
    {&kMainVolume, "-25", "12,5", 6, "6dB", Row::Sent},
    {&kMainVolume, "-25", "-999", -60, "Off", Row::Sent},
    {&kMainVolume, "-25", "99", 6, "6dB", Row::Sent},
    // Channel level, -60 to 0 dB.
    {&kLevel, "-10", "abc", -10, "-10dB", Row::Rejected},
    {&kLevel, "-10", "", -10, "-10dB", Row::Rejected},
    {&kLevel, "-10", " ", -10, "-10dB", Row::Rejected},
    {&kLevel, "-10", "-", -10, "-10dB", Row::Rejected},
    {&kLevel, "-10", "1e9", 0, "0dB", Row::Sent},
    {&kLevel, "-10", "12,5", 0, "0dB", Row::Sent},
    {&kLevel, "-10", "-999", -60, "Off", Row::Sent},
    {&kLevel, "-10", "-12,5", -12, "-12dB", Row::Sent},
    // Delay in milliseconds, 0-15.
    {&kDelay, "1.5", "abc", 1.5, "1.500", Row::Rejected},
    {&kDelay, "1.5", "", 1.5, "1.500", Row::Rejected},
    {&kDelay, "1.5", " ", 1.5, "1.500", Row::Rejected},
    {&kDelay, "1.5", "-", 1.5, "1.500", Row::Rejected},
    {&kDelay, "1.5", "1e9", 15, "15.000", Row::Sent},
    {&kDelay, "1.5", "12,5", 12.5, "12.500", Row::Sent},
    {&kDelay, "1.5", "-999", 0, "0.000", Row::Sent},
    {&kDelay, "1.5", "16", 15, "15.000", Row::Sent},
    // High-pass corner, 20 Hz up to the low-pass (20000 Hz here).
    {&kHighPass, "80", "abc", 80, "80Hz", Row::Rejected},
    {&kHighPass, "80", "", 80, "80Hz", Row::Rejected},
    {&kHighPass, "80", " ", 80, "80Hz", Row::Rejected},
    {&kHighPass, "80", "-", 80, "80Hz", Row::Rejected},
    {&kHighPass, "80", "k5", 80, "80Hz", Row::Rejected},
    {&kHighPass, "80", "1e9", 20000, "20000Hz", Row::Sent},
    {&kHighPass, "80", "12,5", 20, "20Hz", Row::Sent},
    {&kHighPass, "80", "-999", 20, "20Hz", Row::Sent},
    {&kHighPass, "80", "99999", 20000, "20000Hz", Row::Sent},
    // Low-pass corner, from the high-pass (80 Hz) up to 20000 Hz.
    {&kLowPass, "5000", "abc", 5000, "5000Hz", Row::Rejected},
    {&kLowPass, "5000", "", 5000, "5000Hz", Row::Rejected},
    {&kLowPass, "5000", " ", 5000, "5000Hz", Row::Rejected},
    {&kLowPass, "5000", "-", 5000, "5000Hz", Row::Rejected},
    {&kLowPass, "5000", "1e9", 20000, "20000Hz", Row::Sent},
    {&kLowPass, "5000", "12,5", 80, "80Hz", Row::Sent},
    {&kLowPass, "5000", "2k5", 2500, "2500Hz", Row::Sent},
    {&kLowPass, "5000", "99999", 20000, "20000Hz", Row::Sent},
    // Band frequency, 20-20000 Hz; a value outside keeps the band's frequency.
    {&kBandFreq, "1000", "abc", 1000, "1000", Row::Rejected},
    {&kBandFreq, "1000", "", 1000, "1000", Row::Rejected},
    {&kBandFreq, "1000", " ", 1000, "1000", Row::Rejected},
    {&kBandFreq, "1000", "-", 1000, "1000", Row::Rejected},
    {&kBandFreq, "1000", "1e9", 1000, "1000", Row::Kept},
    {&kBandFreq, "1000", "12,5", 1000, "1000", Row::Kept},
    {&kBandFreq, "1000", "-999", 1000, "1000", Row::Kept},
    {&kBandFreq, "1000", "99999", 1000, "1000", Row::Kept},
    {&kBandFreq, "1000", "1k2", 1200, "1200", Row::Sent},
    // Band Q, 0.5-9.0 on the unit's tenths.
    {&kBandQ, "5.8", "abc", 5.8, "5.80", Row::Rejected},
    {&kBandQ, "5.8", "", 5.8, "5.80", Row::Rejected},
    {&kBandQ, "5.8", " ", 5.8, "5.80", Row::Rejected},
    {&kBandQ, "5.8", "-", 5.8, "5.80", Row::Rejected},
    {&kBandQ, "5.8", "1e9", 9, "9.00", Row::Sent},
    {&kBandQ, "5.8", "12,5", 9, "9.00", Row::Sent},
    {&kBandQ, "5.8", "2,5", 2.5, "2.50", Row::Sent},
    {&kBandQ, "5.8", "-999", 0.5, "0.50", Row::Sent},
    // Band gain, -18 to +12 dB on the unit's tenths.
    {&kBandGain, "3", "abc", 3, "3.0", Row::Rejected},
    {&kBandGain, "3", "", 3, "3.0", Row::Rejected},
    {&kBandGain, "3", " ", 3, "3.0", Row::Rejected},
    {&kBandGain, "3", "-", 3, "3.0", Row::Rejected},
    {&kBandGain, "3", "1e9", 12, "12.0", Row::Sent},
    {&kBandGain, "3", "12,5", 12, "12.0", Row::Sent},
    {&kBandGain, "3", "-2,5", -2.5, "-2.5", Row::Sent},
    {&kBandGain, "3", "-999", -18, "-18.0", Row::Sent},
};

class TypedValues : public ::testing::Test, protected test::SimulatedWindow {
protected:
    void SetUp() override {
        window->show();
        ASSERT_TRUE(connect());
        // Parametric mode, so the band's frequency and Q take typing as a user's keys.
        test::MessageDismisser dismisser;  // confirms the mode question
        auto* mode = qobject_cast<QAbstractButton*>(window->control(QStringLiteral("btn_arg_eq")));
        ASSERT_NE(mode, nullptr);
        mode->click();
        ASSERT_TRUE(waitFor([&] { return window->controls().checked("btn_arg_eq"); }));
        ASSERT_TRUE(edit("eq_q_17")->isEnabled());
        settle();
    }

    QLineEdit* edit(const char* name) {
        auto* arrow = qobject_cast<ui::UIArrowEdit*>(window->control(QLatin1String(name)));
        return arrow != nullptr ? arrow->lineEdit() : nullptr;
    }
    QString shown(const char* name) { return ui::shownText(window->control(QLatin1String(name))); }
    bool rejected(const char* name) {
        return ui::showsRejectedText(window->control(QLatin1String(name)));
    }
    sim::SimScene unitLive() const { return unit->state().settings.scenes[0]; }

    // Types `text` over the field's text with the keyboard, then Return.
    void type(const char* name, const QString& text) {
        QLineEdit* e = edit(name);
        ASSERT_NE(e, nullptr) << name;
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Waits until the unit has received everything the window queued so far (a read request
    // queued last comes back behind it) and gives the count of frames it received by then.
    std::uint64_t settle() {
        const std::uint64_t before = unit->frameCount();
        UnitCommands(link.device()).Get_Input_Threshold(0, 0, Delivery::Queued);
        // Only this request can be a threshold read received after `before`.
        const bool done = waitFor([&] {
            if (unit->frameCount() <= before) {
                return false;
            }
            const auto frames = unit->receivedFrames();
            return !frames.empty() && frames.back().frame.subcmd == dsp_item::kInputThreshold &&
                   frames.back().frame.optype == kOpReadRequest;
        });
        EXPECT_TRUE(done);
        return unit->frameCount();
    }
    // The writes the unit received after the first `from` frames, once everything queued has
    // arrived.
    std::vector<sim::SimFrame> writesSince(std::uint64_t from) {
        const std::uint64_t total = settle();
        const auto frames = unit->receivedFrames();
        std::vector<sim::SimFrame> out;
        const std::size_t newer = static_cast<std::size_t>(total - from);
        for (std::size_t i = frames.size() - std::min(newer, frames.size()); i < frames.size();
             ++i) {
            if (frames[i].frame.optype == kOpWrite) {
                out.push_back(frames[i].frame);
            }
        }
        return out;
    }
    static bool writes(const std::vector<sim::SimFrame>& frames, std::uint8_t item) {
        return std::any_of(frames.begin(), frames.end(),
                           [&](const sim::SimFrame& f) { return f.subcmd == item; });
    }

    // Reads the whole unit back, as a new connection does; the values the tests look at are
    // spoiled first, so only the unit's answers can put them back.
    void readBack() {
        window->connection().disconnectUnit();
        live().bands[0][kBand].q = 1.0f;
        live().channels[0].delay = 0.0f;
        ASSERT_TRUE(connect());
    }
};

TEST_F(TypedValues, EveryFieldKeepsRejectsOrLimitsWhatIsTyped) {
    // The low-pass stands at the top, so the high-pass cases reach the range's end.
    type("lp_freq", QStringLiteral("20000"));
    for (const Row& r : kRows) {
        SCOPED_TRACE(::testing::PrintToString(r));
        const char* name = r.field->name;
        // The other corner first, so the start value is within order.
        if (r.field == &kHighPass) {
            type("lp_freq", QStringLiteral("20000"));
        }
        if (r.field == &kLowPass) {
            type("hp_freq", QStringLiteral("80"));
        }
        type(name, QLatin1String(r.start));
        const double before = r.field->model(live());
        const std::uint64_t mark = settle();

        type(name, QLatin1String(r.typed));
        const std::vector<sim::SimFrame> sent = writesSince(mark);
        EXPECT_NEAR(r.field->model(live()), r.value, 1e-4);
        EXPECT_NEAR(r.field->unit(unitLive()), r.value, 1e-4);
        EXPECT_EQ(shown(name), QLatin1String(r.shown));
        EXPECT_EQ(rejected(name), r.outcome == Row::Rejected);
        if (r.outcome == Row::Sent) {
            EXPECT_NE(before, r.value);  // the row moves the value, so a write is due
            EXPECT_TRUE(writes(sent, r.field->item));
        } else {
            EXPECT_TRUE(sent.empty()) << sent.size() << " writes, the first of item "
                                      << int(sent.empty() ? 0 : sent.front().subcmd);
        }
        // The next keystroke takes the mark away (here one that is taken back at once).
        QTest::keyClick(edit(name), Qt::Key_End);
        QTest::keyClicks(edit(name), QStringLiteral(" "));
        QTest::keyClick(edit(name), Qt::Key_Backspace);
        EXPECT_FALSE(rejected(name));
        EXPECT_EQ(shown(name), QLatin1String(r.shown));
    }
}

// "abc" in the high-pass of a linked pair at 3000 Hz once sent 20 Hz to both tweeters.
TEST_F(TypedValues, NoNumberInTheHighPassOfALinkedPairSendsNothingToEither) {
    live().linkMode = 1;
    live().linkOutputs[0] = 1;
    live().linkOutputs[1] = 0;
    type("lp_freq", QStringLiteral("20000"));
    type("hp_freq", QStringLiteral("3000"));
    const std::uint64_t mark = settle();
    for (int ch : {0, 1}) {
        ASSERT_EQ(unitLive().outputs[static_cast<std::size_t>(ch)].highPass.frequency, 3000) << ch;
    }

    for (const char* text : {"abc", "", " ", "-"}) {
        type("hp_freq", QLatin1String(text));
        EXPECT_EQ(shown("hp_freq"), QStringLiteral("3000Hz")) << text;
        EXPECT_TRUE(rejected("hp_freq")) << text;
    }
    EXPECT_TRUE(writesSince(mark).empty());
    for (int ch : {0, 1}) {
        const auto c = static_cast<std::size_t>(ch);
        EXPECT_EQ(live().channels[c].crossover.hpFreq(), 3000) << ch;
        EXPECT_EQ(unitLive().outputs[c].highPass.frequency, 3000) << ch;
    }
}

// ---- what is shown is what the unit holds

TEST_F(TypedValues, ADraggedQIsShownSentAndReadBackOnTheUnitsTenths) {
    auto* graph = qobject_cast<UIEqualizer*>(window->control(QStringLiteral("equalizer")));
    ASSERT_NE(graph, nullptr);
    // Selects the band with a click on its point; its Q handles appear.
    const PlotRect marker = graph->bandMarkerRect(kBand);
    const QPoint point((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2);
    sendMouse(graph, QEvent::MouseButtonPress, point);
    sendMouse(graph, QEvent::MouseButtonRelease, point);
    ASSERT_EQ(graph->currentControlIndex(), kBand);
    const PlotRect handle = graph->qHandles().second;
    const QPoint from((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
    const PlotRect selected = graph->bandMarkerRect(kBand);
    const int bandX = (selected.left + selected.right) / 2;
    const std::uint64_t mark = settle();

    // 28 units from the point the handle stands for Q 81 / 28 = 2.89; the unit keeps 2.9.
    ASSERT_NEAR(qFromHandleDistance(28, kUnitScale), 2.89f, 0.005f);
    sendMouse(graph, QEvent::MouseButtonPress, from);
    sendMouse(graph, QEvent::MouseMove, QPoint(bandX + 28, from.y()));
    EXPECT_FLOAT_EQ(graph->band(kBand).q, 2.9f);
    EXPECT_TRUE(graph->valueText().contains(QStringLiteral("2.90 Q")))
        << graph->valueText().toStdString();
    sendMouse(graph, QEvent::MouseButtonRelease, QPoint(bandX + 28, from.y()));

    const std::vector<sim::SimFrame> sent = writesSince(mark);
    ASSERT_TRUE(writes(sent, dsp_item::kEq));
    EXPECT_FLOAT_EQ(unitBand(unitLive()).q, 2.9f);
    EXPECT_FLOAT_EQ(modelBand(live()).q, 2.9f);
    EXPECT_EQ(shown("eq_q_17"), QStringLiteral("2.90"));
    EXPECT_TRUE(graph->valueText().contains(QStringLiteral("2.90 Q")));

    readBack();
    EXPECT_FLOAT_EQ(modelBand(live()).q, 2.9f);
    EXPECT_EQ(shown("eq_q_17"), QStringLiteral("2.90"));
}

TEST_F(TypedValues, AQArrowStepsOneOfTheUnitsTenths) {
    type("eq_q_17", QStringLiteral("5.8"));
    auto* arrow = qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("eq_q_17")));
    emit arrow->stepUp();
    EXPECT_EQ(shown("eq_q_17"), QStringLiteral("5.90"));
    settle();
    EXPECT_FLOAT_EQ(unitBand(unitLive()).q, 5.9f);
    EXPECT_FLOAT_EQ(modelBand(live()).q, 5.9f);
    emit arrow->stepDown();
    emit arrow->stepDown();
    EXPECT_EQ(shown("eq_q_17"), QStringLiteral("5.70"));
    settle();
    EXPECT_FLOAT_EQ(unitBand(unitLive()).q, 5.7f);
    readBack();
    EXPECT_EQ(shown("eq_q_17"), QStringLiteral("5.70"));
}

TEST_F(TypedValues, DelaysInCentimetresAndInchesShowWhatTheUnitHolds) {
    auto* units = qobject_cast<QComboBox*>(window->control(QStringLiteral("comb_ch_unit")));
    ASSERT_NE(units, nullptr);
    const auto choose = [&](int index) {
        units->setCurrentIndex(index);
        emit units->activated(index);
    };
    const auto unitDelay = [&] { return decodeDelay(unitLive().outputs[0].delay); };

    // 12 cm is 0.3468 ms: the unit keeps 0.347, and milliseconds show that.
    choose(1);
    type("edit_ch_delay_0", QStringLiteral("12"));
    EXPECT_EQ(shown("edit_ch_delay_0"), QStringLiteral("12.0"));
    settle();
    EXPECT_FLOAT_EQ(unitDelay(), 0.347f);
    EXPECT_FLOAT_EQ(live().channels[0].delay, 0.347f);
    choose(0);
    EXPECT_EQ(shown("edit_ch_delay_0"), QStringLiteral("0.347"));

    // One decimal is taken in centimetres and inches.
    choose(1);
    type("edit_ch_delay_0", QStringLiteral("12.5"));
    EXPECT_EQ(shown("edit_ch_delay_0"), QStringLiteral("12.5"));
    settle();
    EXPECT_FLOAT_EQ(unitDelay(), 0.361f);
    choose(2);
    type("edit_ch_delay_0", QStringLiteral("16.5"));
    EXPECT_EQ(shown("edit_ch_delay_0"), QStringLiteral("16.5"));
    settle();
    EXPECT_FLOAT_EQ(unitDelay(), 1.213f);

    // An inch step (21 microseconds) changes what is shown.
    auto* arrow =
        qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("edit_ch_delay_0")));
    emit arrow->stepUp();
    EXPECT_EQ(shown("edit_ch_delay_0"), QStringLiteral("16.8"));
    settle();
    EXPECT_FLOAT_EQ(unitDelay(), 1.234f);
    emit arrow->stepDown();
    EXPECT_EQ(shown("edit_ch_delay_0"), QStringLiteral("16.5"));

    // Read back, the unit's delay shows the same.
    settle();
    readBack();
    EXPECT_FLOAT_EQ(live().channels[0].delay, 1.213f);
    EXPECT_EQ(shown("edit_ch_delay_0"), QStringLiteral("16.5"));
}

}  // namespace
}  // namespace oberin
