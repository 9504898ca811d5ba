// The user guide's pictures of a tuned car, rendered from the real windows in both languages: a
// two-way front with subwoofers in the main window, and the left woofer and tweeter summed in
// the Phase and sum window. The two meet in phase at their Linkwitz-Riley corner, so their sum
// stays flat through it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>
#include <cmath>

#include "app/analysis_menu.h"
#include "app/app_config.h"
#include "manager/equalizer_manager.h"
#include "model/crossover_settings.h"
#include "response/channel_response.h"
#include "tests/app/simulated_window.h"
#include "tests/support/gui_test_setup.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::waitFor;

constexpr int kLinkwitzRiley = 2;
constexpr int kButterworth = 1;
constexpr int kFrontCorner = 2500;

struct OutputTune {
    int speakerType;
    int inputs;  // bit mask: IN1 the left, IN2 the right
    FilterSettings highPass;
    FilterSettings lowPass;
    float level;
    float delay;
    std::vector<std::pair<int, float>> bandGains;  // band index, dB
};

// Left and right woofers and tweeters, then the two subwoofers; the front is delayed to meet the
// subwoofers in the boot, the left side more (it sits nearer the driver).
const OutputTune kTuned[kOutputChannels] = {
    {3,
     1,
     {70, kLinkwitzRiley, 4, 0},
     {kFrontCorner, kLinkwitzRiley, 4, 0},
     -1.0f,
     1.30f,
     {{9, -3.5f}, {13, -2.0f}, {15, 1.5f}}},
    {1,
     1,
     {kFrontCorner, kLinkwitzRiley, 4, 0},
     {20000, kButterworth, 0, 1},
     -1.0f,
     1.30f,
     {{24, -2.5f}, {28, 2.0f}}},
    {9,
     2,
     {70, kLinkwitzRiley, 4, 0},
     {kFrontCorner, kLinkwitzRiley, 4, 0},
     0.0f,
     0.85f,
     {{9, -3.0f}, {12, -1.5f}, {16, 1.0f}}},
    {7,
     2,
     {kFrontCorner, kLinkwitzRiley, 4, 0},
     {20000, kButterworth, 0, 1},
     0.0f,
     0.85f,
     {{23, -2.0f}, {28, 1.5f}}},
    {22, 3, {25, kButterworth, 2, 0}, {70, kLinkwitzRiley, 4, 0}, -3.0f, 0.0f, {{4, -2.0f}}},
    {23, 3, {25, kButterworth, 2, 0}, {70, kLinkwitzRiley, 4, 0}, -3.0f, 0.0f, {{4, -2.0f}}},
};

class GuidePictures : public ::testing::TestWithParam<const char*>,
                      protected test::SimulatedWindow {
protected:
    GuidePictures() : language_(QString::fromLatin1(GetParam())) {}
    void tune() {
        for (int c = 0; c < kOutputChannels; ++c) {
            const OutputTune& t = kTuned[c];
            ChannelSettings& ch = live().channels[static_cast<std::size_t>(c)];
            live().outputs[static_cast<std::size_t>(c)] = t.speakerType;
            live().inputs[static_cast<std::size_t>(live().currentSource)]
                         [static_cast<std::size_t>(c)] = t.inputs;
            ch.crossover.hp = t.highPass;
            ch.crossover.lp = t.lowPass;
            ch.crossover.bpType = ch.crossover.activeFilters();
            ch.gain = t.level;
            ch.delay = t.delay;
            ch.bypass = 0;
            for (const auto& [band, gain] : t.bandGains) {
                live().bandsOf(c)[static_cast<std::size_t>(band)].gain = gain;
            }
            live().showChEqualizer[static_cast<std::size_t>(c)] = 1;
        }
        window->manager().refreshAll();
    }
    QString picture(const char* name) const {
        return QStringLiteral("%1/%2_%3.png")
            .arg(test::pictureFolder(), QLatin1String(name), QLatin1String(GetParam()));
    }

    test::LanguageScope language_;
};

TEST_P(GuidePictures, ATunedTwoWayFrontSumsFlatThroughItsCrossover) {
    // The window takes its language from the configuration, as at start-up.
    ASSERT_TRUE(writeLanguageSetting(dir.path(), QLatin1String(GetParam()) == u"en" ? 0 : 1));
    reopen();
    ASSERT_TRUE(connect());
    window->show();
    tune();
    EXPECT_TRUE(window->grab().save(picture("guide_main")));

    postWindowMessage(window.get(), msg::kMenuCommand, 0, QStringLiteral("advance_item_analysis"));
    ASSERT_TRUE(waitFor([&] { return window->analysisMenu().analysisWindow() != nullptr; }));
    CAnalysisWnd& analysis = *window->analysisMenu().analysisWindow();
    analysis.choose({0, 1});
    analysis.setView(CAnalysisWnd::Level);
    analysis.refresh();
    const ResponsePlot& plot = *analysis.plot();
    ASSERT_TRUE(waitFor([&] { return plot.curves().size() == 3u; }));
    const std::vector<double>& sum = plot.curves()[2].values;
    const auto grid = StandardFrequencyGrid();
    const auto at = [&](double hz) {
        return static_cast<std::size_t>(std::lower_bound(grid.begin(), grid.end(), hz) -
                                        grid.begin());
    };
    // Each side is 6 dB down at the corner; summed in phase they make the level of the pair
    // again (its -1 dB level), where a sum of powers would leave a 3 dB dip.
    EXPECT_NEAR(plot.curves()[0].values[at(kFrontCorner)], -7.0, 0.5);
    EXPECT_NEAR(sum[at(kFrontCorner)], -1.0, 0.5);
    for (double hz = 1200; hz < 4000; hz *= 1.1) {
        EXPECT_NEAR(sum[at(hz)], -1.0, 1.0) << hz;
    }
    EXPECT_TRUE(analysis.grab().save(picture("guide_analysis")));
    analysis.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, GuidePictures, ::testing::Values("en", "cn_zh"));

}  // namespace
}  // namespace oberin
