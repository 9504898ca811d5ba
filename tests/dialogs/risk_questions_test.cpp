// The questions asked before the unit is put at risk or overwritten: the speaker warning, whose
// safe answer (Cancel) is the default, and the question that offers a backup, ticked. Renders in
// both languages (build/test-output/RiskQuestion_*.png), every text fitting and resolved.
#include "dialogs/risk_questions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <vector>

#include "tests/support/gui_test_setup.h"
#include "tests/support/question_answerer.h"
#include "tests/support/text_fit.h"

namespace oberin {
namespace {

using test::Answer;

// Two outputs for the warning to name. The first leaves its optional field empty and the second
// fills it, so both forms reach the text.
std::vector<UnprotectedOutput> twoOutputs() {
    return {{0, 1, std::nullopt, 3400}, {3, 10, 250, 600}};
}

// The answerer takes one queued answer per question shown, in order. Return and Escape both
// decline, because Cancel is the default button of this warning.
TEST(RiskQuestions, TheSpeakerWarningDeclinesUnlessTheUserGoesOn) {
    const auto outputs = twoOutputs();
    test::QuestionAnswerer answerer(
        {Answer::Return, Answer::Escape, Answer::Cancel, Answer::Confirm});
    // Each expected result pairs with the queued answer in the same position.
    for (const bool expected : {false, false, false, true}) {
        EXPECT_EQ(acceptUnprotectedOutputs(nullptr, outputs), expected);
    }
    ASSERT_EQ(answerer.shown.size(), 4u);
    EXPECT_TRUE(answerer.shown[0].cancelIsDefault);
    EXPECT_FALSE(answerer.shown[0].optionShown);
    // Nothing to name, nothing to ask.
    EXPECT_TRUE(acceptUnprotectedOutputs(nullptr, {}));
    EXPECT_EQ(answerer.shown.size(), 4u);
}

TEST(RiskQuestions, TheBackupIsOfferedTicked) {
    // ConfirmUnticked clears the backup box before confirming. A cancelled question reports no
    // backup even though the box was ticked.
    test::QuestionAnswerer answerer({Answer::Confirm, Answer::ConfirmUnticked, Answer::Cancel});
    const BackupAnswer kept = askWithBackup(nullptr, QStringLiteral("${whole_load_ask}"));
    EXPECT_TRUE(kept.proceed);
    EXPECT_TRUE(kept.backup);
    const BackupAnswer unticked = askWithBackup(nullptr, QStringLiteral("${whole_load_ask}"));
    EXPECT_TRUE(unticked.proceed);
    EXPECT_FALSE(unticked.backup);
    const BackupAnswer cancelled = askWithBackup(nullptr, QStringLiteral("${whole_load_ask}"));
    EXPECT_FALSE(cancelled.proceed);
    EXPECT_FALSE(cancelled.backup);
    ASSERT_EQ(answerer.shown.size(), 3u);
    EXPECT_TRUE(answerer.shown[0].optionShown);
    EXPECT_TRUE(answerer.shown[0].optionTicked);
    EXPECT_FALSE(answerer.shown[0].cancelIsDefault);
}

TEST(RiskQuestions, RenderInBothLanguages) {
    const QString out = QStringLiteral(OBERIN_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    const auto outputs = twoOutputs();
    for (const char* language : {"en", "cn_zh"}) {
        test::LanguageScope inLanguage(QString::fromLatin1(language));
        int shot = 0;
        test::QuestionAnswerer answerer({Answer::Cancel, Answer::Cancel});
        // Called for each question as it is shown: it saves a numbered screenshot and checks the
        // dialog for overflowing texts and unresolved keys.
        answerer.look = [&](CMsgWnd& msg) {
            const QImage image = msg.grab().toImage();
            EXPECT_TRUE(image.save(
                QStringLiteral("%1/RiskQuestion_%2_%3.png").arg(out, language).arg(shot++)));
            const QStringList problems = test::textFitProblems(&msg) + test::rawKeyProblems(&msg);
            EXPECT_TRUE(problems.isEmpty())
                << language << ": " << problems.join(QLatin1Char('\n')).toStdString();
        };
        acceptUnprotectedOutputs(nullptr, outputs);
        askWithBackup(nullptr, QStringLiteral("${upgrade_backup_ask}"));
        // Two shots per language prove that both questions were actually shown and checked.
        EXPECT_EQ(shot, 2) << language;
    }
}

}  // namespace
}  // namespace oberin
