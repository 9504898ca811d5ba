// The phase and sum window and the time alignment in both languages, in every view: every text
// fits, no language key is left raw, and the graph's axis texts and legend stay inside it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <memory>

#include "dialogs/alignment_wnd.h"
#include "dialogs/analysis_wnd.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/text_fit.h"

namespace oberin {
namespace {

// Two curves crossing at 1 kHz and their sum, in the units of `view`.
CAnalysisWnd::Shown twoWay(const std::vector<int>&, CAnalysisWnd::View view) {
    CAnalysisWnd::Shown shown;
    const double scale = view == CAnalysisWnd::Level   ? 1.0
                         : view == CAnalysisWnd::Phase ? 9.0
                                                       : 0.05;
    std::vector<double> low(kResponsePoints), high(kResponsePoints), sum(kResponsePoints);
    for (int i = 0; i < kResponsePoints; ++i) {
        low[static_cast<std::size_t>(i)] = -scale * std::max(0, i - 300) / 10.0;
        high[static_cast<std::size_t>(i)] = -scale * std::max(0, 300 - i) / 10.0;
        sum[static_cast<std::size_t>(i)] = 0.0;
    }
    shown.curves = {{QStringLiteral("CH1"), Qt::cyan, true, low},
                    {QStringLiteral("CH2"), Qt::magenta, true, high},
                    {QStringLiteral("${analysis_sum}"), Qt::white, false, sum}};
    shown.axis =
        view == CAnalysisWnd::Level
            ? PlotAxis{-42, 6, 6, QStringLiteral("dB"), QStringLiteral("${analysis_axis_level}")}
        : view == CAnalysisWnd::Phase
            ? PlotAxis{-180, 180, 45, QStringLiteral("°"), QStringLiteral("${analysis_axis_phase}")}
            : PlotAxis{0, 2, 0.25, QStringLiteral("ms"), QStringLiteral("${analysis_axis_delay}")};
    shown.note = QStringLiteral("${analysis_electrical_only}");
    return shown;
}

TEST(AcousticWindows, EveryViewFitsInBothLanguages) {
    for (const char* language : {"en", "cn_zh"}) {
        test::LanguageScope scope{QLatin1String(language)};
        CAnalysisWnd analysis(nullptr, twoWay);
        analysis.show();
        for (const auto view :
             {CAnalysisWnd::Level, CAnalysisWnd::Phase, CAnalysisWnd::GroupDelay}) {
            analysis.setView(view);
            analysis.refresh();
            const ResponsePlot& plot = *analysis.plot();
            ASSERT_EQ(plot.curves().size(), 3u);
            const QStringList problems =
                test::textFitProblems(&analysis) + test::rawKeyProblems(&analysis);
            EXPECT_TRUE(problems.isEmpty())
                << language << ": " << problems.join(QLatin1Char('\n')).toStdString();
            const auto boxes = plot.textBoxes();
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_TRUE(plot.rect().contains(boxes[i].second))
                    << language << " view " << view << ": " << boxes[i].first.toStdString();
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
                        << language << " view " << view << ": " << boxes[i].first.toStdString()
                        << " / " << boxes[j].first.toStdString();
                }
            }
            for (const QRect& row : plot.legendRows()) {
                EXPECT_TRUE(plot.plotArea().contains(row)) << language << " view " << view;
            }
            EXPECT_FALSE(plot.axis().title.contains(QLatin1Char('$'))) << language;
            if (view == CAnalysisWnd::Level) {
                EXPECT_TRUE(
                    analysis.grab().save(QStringLiteral("%1/CAnalysisWnd_%2.png")
                                             .arg(test::pictureFolder(), QLatin1String(language))));
            }
        }
        analysis.done(0);

        auto live = std::make_unique<SceneProfile>();
        AlignmentInput remembered;
        remembered.distance = {85.0, 140.0, std::nullopt, std::nullopt, 20.0, 700.0};
        CAlignmentWnd alignment(nullptr, *live, remembered);
        alignment.show();
        EXPECT_TRUE(
            alignment.grab().save(QStringLiteral("%1/CAlignmentWnd_%2.png")
                                      .arg(test::pictureFolder(), QLatin1String(language))));
        const QStringList problems =
            test::textFitProblems(&alignment) + test::rawKeyProblems(&alignment);
        EXPECT_TRUE(problems.isEmpty())
            << language << ": " << problems.join(QLatin1Char('\n')).toStdString();
        alignment.done(0);
    }
}

TEST(AcousticWindows, NumbersNeverReadMinusZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{-0.04, 1, "0.0"},   {-0.06, 1, "-0.1"}, {-0.0004, 3, "0.000"},
                 {-12.5, 1, "-12.5"}, {0.0, 1, "0.0"},    {-100.0, 0, "-100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ResponsePlot::number(c.value, c.decimals), QLatin1String(c.text)) << c.value;
    }
}

}  // namespace
}  // namespace oberin
