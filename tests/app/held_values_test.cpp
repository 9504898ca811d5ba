// Values outside the unit's limits reaching the window: from a profile file as it is loaded and
// from the unit as it is read back. Each is held at the nearest legal value, the window and the
// unit get that value, and one notice names them all in the chosen language.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <memory>
#include <string>

#include "device/unit_limits.h"
#include "formats/profile_file.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_report_encoding.h"
#include "tests/app/simulated_window.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/message_dismisser.h"
#include "tests/support/queued_file_chooser.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::waitFor;

class HeldValues : public ::testing::Test,
                   protected test::QueuedChooserHolder,
                   protected test::SimulatedWindow {
protected:
    HeldValues() : test::SimulatedWindow({.unitOnSystemClock = true, .fileChooser = &chooser}) {}

    // A scene file of the default profile with a main volume of -250 dB and the first band of
    // the first channel at -1000000 dB, as another program might write it.
    QString farOutSceneFile() {
        const auto scene = std::make_unique<SceneProfile>();
        std::string text = sceneFileText(*scene);
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"\"mainVolume\":-5", "\"mainVolume\":-250"},
              {"\"eqGain\":0", "\"eqGain\":-1e6"}}) {
            text.replace(text.find(from), from.size(), to);
        }
        const QString path = dir.filePath(QStringLiteral("far_out.spf"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.c_str());
        return path;
    }

    bool loadSceneFile(const QString& path) {
        chooser.paths = {path};
        const int before = chooser.asked;
        postWindowMessage(window.get(), msg::kMenuCommand, 0,
                          QStringLiteral("scene_item_load_file"));
        return waitFor([&] { return chooser.asked > before; }) &&
               waitFor([&] { return !window->busy(); });
    }

    test::MessageDismisser dismisser;
};

TEST_F(HeldValues, AFileWithValuesOutsideTheLimitsLoadsHeldAfterOneNotice) {
    ASSERT_TRUE(connect());
    const QString path = farOutSceneFile();
    struct Case {
        const char* language;
        QString notice;
    };
    const Case cases[] = {
        {"en", QString::fromUtf8("Some values were outside what the unit accepts and were changed "
                                 "to the nearest allowed value:\n"
                                 "Main volume: -250 \u2192 -60\n"
                                 "EQ gain, CH1, band 1: -1000000 \u2192 -18")},
        {"cn_zh", QString::fromUtf8("部分数值超出设备允许的范围，已改为最接近的允许值：\n"
                                    "主音量: -250 \u2192 -60\n"
                                    "EQ 增益, CH1, 频段 1: -1000000 \u2192 -18")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::LanguageScope language{QLatin1String(c.language)};
        dismisser.texts.clear();
        ASSERT_TRUE(loadSceneFile(path));
        EXPECT_EQ(dismisser.texts, QStringList{c.notice});
        EXPECT_EQ(live().mainVolume, -60);
        EXPECT_EQ(live().bandsOf(0)[0].gain, -18.0f);
        EXPECT_TRUE(waitFor([&] { return window->controls().value("slider_main_volume") == -60; }));
        const sim::SimState state = unit->state();
        const sim::SimScene& unitLive = state.settings.scenes[0];
        EXPECT_EQ(unitLive.mainVolumeDb, -60);
        EXPECT_EQ(unitLive.outputs[0].bands[0], sim::unitEqBand(20, 5.8f, -18.0f));
    }
}

TEST_F(HeldValues, UnitValuesOutsideTheLimitsAreHeldAndToldOnceAfterTheReadback) {
    unit->updateState([](sim::SimState& s) {
        s.settings.scenes[0].mainVolumeDb = 20;
        s.settings.scenes[0].outputs[1].bands[4] = sim::unitEqBand(1000, 2.0f, 100.0f);
    });
    ASSERT_TRUE(connect());
    ASSERT_TRUE(waitFor([&] { return !dismisser.texts.isEmpty(); }));
    ASSERT_EQ(dismisser.texts.size(), 1);
    const QString notice = dismisser.texts[0];
    for (const char* line :
         {"Some values were outside what the unit accepts and were changed "
          "to the nearest allowed value:\n",
          "\nMain volume: 20 \u2192 6", "\nEQ gain, CH2, band 5: 100 \u2192 12"}) {
        EXPECT_TRUE(notice.contains(QString::fromUtf8(line))) << notice.toStdString();
    }
    EXPECT_EQ(notice.count(QLatin1Char('\n')), 2);
    EXPECT_EQ(live().mainVolume, 6);
    EXPECT_EQ(live().bandsOf(1)[4].gain, 12.0f);
    EXPECT_EQ(window->controls().value("slider_main_volume"), 6);

    // The next readback of the same unit tells it again, once.
    dismisser.texts.clear();
    window->connection().disconnectUnit();
    ASSERT_TRUE(connect());
    ASSERT_TRUE(waitFor([&] { return !dismisser.texts.isEmpty(); }));
    EXPECT_EQ(dismisser.texts.size(), 1);
}

// The editors hold typed and dragged values to their sliders' ranges: those are the unit's limits.
TEST_F(HeldValues, TheSlidersSpanTheUnitsLimits) {
    struct Slider {
        const char* name;
        ValueLimit limit;
        double scale;  // slider steps per unit of the value
    };
    const Slider sliders[] = {
        {"slider_main_volume", unit_limit::kMainVolumeDb, 1},
        {"slider_ch_volume_0", unit_limit::kChannelLevelDb, 10},
        {"slider_ch_delay_5", unit_limit::kDelayMs, 1000},
        {"eq_slider_0", unit_limit::kEqGainDb, 10},
    };
    for (const Slider& s : sliders) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(window->controls().minimum(s.name), s.limit.lowest * s.scale);
        EXPECT_EQ(window->controls().maximum(s.name), s.limit.highest * s.scale);
    }
}

}  // namespace
}  // namespace oberin
