// The window's tune compared with the unit's and with a file's in the real window: every value
// that differs is listed with both values, and the user's choice reaches the window and the
// unit as one step that can be undone.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <string>

#include "device/value_encoding.h"
#include "formats/profile_file.h"
#include "manager/equalizer_manager.h"
#include "tests/app/simulated_window.h"
#include "tests/support/question_answerer.h"
#include "tests/support/queued_file_chooser.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::Answer;
using test::waitFor;

class TuneCompareWindow : public ::testing::Test,
                          protected test::QueuedChooserHolder,
                          protected test::SimulatedWindow {
protected:
    TuneCompareWindow()
        : test::SimulatedWindow({.unitOnSystemClock = true, .fileChooser = &chooser}) {}

    void menu(const char* item) {
        postWindowMessage(window.get(), msg::kMenuCommand, 0, QString::fromLatin1(item));
    }
    // The gain the unit's live scene holds for band b of the first output.
    float unitGain(int b) {
        return decodeEqBand(unit->state().settings.scenes[0].outputs[0].bands[b]).gain;
    }
    // The unit's band b of the first output set behind the window's back, as another tool would.
    void tuneUnitElsewhere(int b, float gain) {
        const auto encoded = encodeEqGain(gain);
        unit->updateState([&](sim::SimState& s) {
            auto& band = s.settings.scenes[0].outputs[0].bands[static_cast<std::size_t>(b)];
            band[4] = encoded[0];
            band[5] = encoded[1];
        });
    }
    // The first compare window's rows, one line each.
    static std::string rows(const test::QuestionAnswerer& answerer) {
        return answerer.shown.at(0).rows.join(QLatin1Char('\n')).toStdString();
    }
    bool unitGainIs(int b, float gain) {
        return waitFor([&] { return std::fabs(unitGain(b) - gain) < 0.05f; });
    }
};

TEST_F(TuneCompareWindow, TheUnitTunedElsewhereIsListedAndEitherChoiceCanBeUndone) {
    ASSERT_TRUE(connect());
    for (const Answer answer : {Answer::Confirm, Answer::Escape}) {
        SCOPED_TRACE(answer == Answer::Confirm ? "keep window" : "take unit");
        const float was = live().bands[0][3].gain;
        tuneUnitElsewhere(3, was - 6.0f);
        test::QuestionAnswerer answerer({answer});
        menu("scene_item_compare_unit");
        ASSERT_TRUE(waitFor([&] { return !answerer.shown.empty() && connected(); }));
        EXPECT_EQ(rows(answerer), QStringLiteral("CH1 | band 4 EQ gain | %1 | %2")
                                      .arg(was)
                                      .arg(was - 6.0f)
                                      .toStdString());
        EXPECT_TRUE(answerer.shown[0].text.startsWith(QStringLiteral("The unit holds another")))
            << answerer.shown[0].text.toStdString();
        EXPECT_EQ(answerer.shown[0].confirmCaption, QStringLiteral("Keep window"));
        if (answer == Answer::Confirm) {
            ASSERT_TRUE(unitGainIs(3, was));
            EXPECT_EQ(live().bands[0][3].gain, was);
            // Redo takes the unit's tune after all, on both.
            ASSERT_TRUE(window->manager().redo());
            ASSERT_TRUE(unitGainIs(3, was - 6.0f));
        } else {
            EXPECT_EQ(live().bands[0][3].gain, was - 6.0f);
            ASSERT_TRUE(window->manager().undo());
            ASSERT_TRUE(unitGainIs(3, was));
        }
        EXPECT_EQ(live().bands[0][3].gain, unitGain(3));
    }
}

TEST_F(TuneCompareWindow, ASameUnitOrNoUnitIsSaidSo) {
    {
        test::QuestionAnswerer answerer;
        menu("scene_item_compare_unit");
        ASSERT_TRUE(waitFor([&] { return !answerer.shown.empty(); }));
        EXPECT_TRUE(answerer.shown[0].text.startsWith(QStringLiteral("Connect the unit first")));
    }
    ASSERT_TRUE(connect());
    test::QuestionAnswerer answerer;
    const bool couldUndo = window->manager().history().canUndo();
    menu("scene_item_compare_unit");
    ASSERT_TRUE(waitFor([&] { return !answerer.shown.empty() && connected(); }));
    EXPECT_EQ(answerer.shown[0].text,
              QStringLiteral("The window and the unit hold the same tune."));
    EXPECT_EQ(window->manager().history().canUndo(), couldUndo);  // no step
}

TEST_F(TuneCompareWindow, AFileIsListedAndTakenOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(connect());
    auto fileTune = std::make_unique<SceneProfile>(live());
    fileTune->bands[0][9].gain = 4.5f;
    fileTune->channels[1].delay = 1.25f;
    const QString path = dir.filePath(QStringLiteral("other.spf"));
    ASSERT_EQ(writeSceneFile(*fileTune, path.toStdString()), ProfileResult::SaveOk);

    for (const Answer answer : {Answer::Escape, Answer::Cancel}) {
        SCOPED_TRACE(answer == Answer::Escape ? "closed" : "take file");
        chooser.paths = {path};
        test::QuestionAnswerer answerer({answer});
        menu("scene_item_compare_file");
        ASSERT_TRUE(waitFor([&] { return !answerer.shown.empty(); }));
        EXPECT_EQ(rows(answerer), "CH1 | band 10 EQ gain | 0 | 4.5\nCH2 | Delay | 0 | 1.25");
        EXPECT_TRUE(answerer.shown[0].text.contains(QStringLiteral("other.spf")));
        if (answer == Answer::Escape) {
            QTest::qWait(50);
            EXPECT_EQ(live().bands[0][9].gain, 0.0f);
            EXPECT_FALSE(window->manager().history().canUndo());
            continue;
        }
        ASSERT_TRUE(unitGainIs(9, 4.5f));
        EXPECT_EQ(live().channels[1].delay, 1.25f);
        EXPECT_EQ(window->manager().history().undoLabel(), "${tune_step_file}");
        ASSERT_TRUE(window->manager().undo());
        ASSERT_TRUE(unitGainIs(9, 0.0f));
    }
}

}  // namespace
}  // namespace oberin
