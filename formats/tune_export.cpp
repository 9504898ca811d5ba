#include "formats/tune_export.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "formats/biquad_text.h"
#include "formats/eq_filter_sections.h"
#include "formats/eq_filter_text.h"
#include "formats/pipeline_config.h"
#include "response/band_fit.h"
#include "response/channel_sections.h"
#include "response/crossover_design.h"
#include "response/frequency_grid.h"
#include "response/pass_sections.h"
#include "response/peaking_q.h"

namespace oberin {
namespace {

constexpr double kFirstOrderAsQ = 0.5;
constexpr std::string_view kTitle = "Oberin DSP tuner, KX470 output";

std::string channelName(int channel) {
    return "CH" + std::to_string(channel + 1);
}

bool finite(const Biquad& s) {
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(s.b[static_cast<std::size_t>(k)]) ||
            !std::isfinite(s.a[static_cast<std::size_t>(k)])) {
            return false;
        }
    }
    return true;
}

std::vector<Biquad> biquadsOf(const std::vector<ChannelSection>& sections) {
    std::vector<Biquad> out;
    for (const ChannelSection& s : sections) {
        out.push_back(s.biquad);
    }
    return out;
}

// The filter lines of one channel: its crossover sections as passes, its bands as peaking
// filters of the same curve.
std::vector<EqFilter> filterLines(const SceneProfile& tune, int channel) {
    std::vector<EqFilter> lines;
    const auto bands = tune.bandsOf(channel);
    for (const ChannelSection& s : channelSections(tune, channel)) {
        if (s.part == ChannelSection::Part::Band) {
            const EqBand& band = bands[static_cast<std::size_t>(s.band)];
            lines.push_back(
                {true, EqFilterKind::Peaking, static_cast<double>(band.freq), double{band.gain},
                 cookbookQFromUnitQ(kResponseSampleRate, band.freq, band.gain, band.q)});
            continue;
        }
        const bool high = s.part == ChannelSection::Part::HighPass;
        const auto pass = passSectionOf(s.biquad, high);
        if (!pass) {
            continue;
        }
        lines.push_back({true, high ? EqFilterKind::HighpassQ : EqFilterKind::LowpassQ,
                         pass->cornerHz, std::nullopt,
                         pass->firstOrder ? kFirstOrderAsQ : pass->q});
    }
    return lines;
}

std::string deviationLine(double db) {
    char text[96];
    std::snprintf(text, sizeof text, "Largest deviation from the unit's curve: %.3f dB", db);
    return text;
}

ExportedText exportFilterText(const SceneProfile& tune, const std::vector<int>& channels) {
    EqFilterText file;
    ExportedText out;
    for (const int c : channels) {
        EqFilterGroup group;
        group.channels = {std::to_string(c + 1)};
        group.filters = filterLines(tune, c);
        // What the written lines play, read back as any reader would take them.
        std::vector<Biquad> written;
        for (const EqFilter& f : group.filters) {
            const auto s = sectionsOf(f);
            written.insert(written.end(), s.begin(), s.end());
        }
        out.worstDeviationDb =
            std::max(out.worstDeviationDb,
                     worstDifferenceDb(sectionsCurveDb(written),
                                       sectionsCurveDb(biquadsOf(channelSections(tune, c)))));
        file.groups.push_back(std::move(group));
    }
    std::string names;
    for (const int c : channels) {
        names += (names.empty() ? "" : ", ") + channelName(c);
    }
    file.header = {std::string(kTitle) + " " + names, deviationLine(out.worstDeviationDb)};
    out.text = eqFilterText(file);
    return out;
}

ExportedText exportBiquadText(const SceneProfile& tune, const std::vector<int>& channels) {
    ExportedText out;
    out.text = "# " + std::string(kTitle) + ", sections at 48000 Hz\n";
    for (const int c : channels) {
        const std::vector<Biquad> sections = biquadsOf(channelSections(tune, c));
        out.text += "# " + channelName(c) + "\n" + biquadText(sections);
    }
    return out;
}

// A crossover filter as the pipeline names it, when it has the family and order.
std::optional<PipelineFilterType> comboOf(const FilterSettings& f, bool high) {
    if (f.type == kTypeButterworth) {
        return high ? PipelineFilterType::ButterworthHighpass
                    : PipelineFilterType::ButterworthLowpass;
    }
    if (f.type == kTypeLinkwitzRiley && f.slope % 2 == 0) {
        return high ? PipelineFilterType::LinkwitzRileyHighpass
                    : PipelineFilterType::LinkwitzRileyLowpass;
    }
    return std::nullopt;
}

ExportedText exportPipelineYaml(const SceneProfile& tune, const std::vector<int>& channels,
                                bool named) {
    PipelineConfig config;
    for (const int c : channels) {
        const ChannelSettings& ch = tune.channels[static_cast<std::size_t>(c)];
        const std::string prefix = "ch" + std::to_string(c + 1) + "_";
        PipelineStep step{{c}, {}};
        const auto add = [&](PipelineFilter f) {
            step.names.push_back(f.name);
            config.filters.push_back(std::move(f));
        };
        int free = 0;
        const auto addFree = [&](const Biquad& s) {
            PipelineFilter f;
            f.name = prefix + "biquad" + std::to_string(++free);
            f.type = PipelineFilterType::FreeBiquad;
            f.coefficients = s;
            add(std::move(f));
        };
        bool highDone = false;
        bool lowDone = false;
        const auto bands = tune.bandsOf(c);
        for (const ChannelSection& s : channelSections(tune, c)) {
            if (!named) {
                addFree(s.biquad);
                continue;
            }
            if (s.part == ChannelSection::Part::Band) {
                const EqBand& band = bands[static_cast<std::size_t>(s.band)];
                PipelineFilter f;
                f.name = prefix + "band" + std::to_string(s.band + 1);
                f.type = PipelineFilterType::Peaking;
                f.frequencyHz = band.freq;
                f.gainDb = band.gain;
                f.q = cookbookQFromUnitQ(kResponseSampleRate, band.freq, band.gain, band.q);
                add(std::move(f));
                continue;
            }
            const bool high = s.part == ChannelSection::Part::HighPass;
            const FilterSettings& filter = high ? ch.crossover.hp : ch.crossover.lp;
            const auto combo = comboOf(filter, high);
            if (!combo) {
                addFree(s.biquad);
                continue;
            }
            bool& done = high ? highDone : lowDone;
            if (!done) {
                PipelineFilter f;
                f.name = prefix + (high ? "highpass" : "lowpass");
                f.type = *combo;
                f.frequencyHz = filter.fs;
                f.order = filter.slope;
                add(std::move(f));
                done = true;
            }
        }
        if (named && ch.delay > 0.0f) {
            PipelineFilter f;
            f.name = prefix + "delay";
            f.type = PipelineFilterType::Delay;
            f.delay = ch.delay;
            add(std::move(f));
        }
        if (named && (ch.gain != 0.0f || ch.phase == 1)) {
            PipelineFilter f;
            f.name = prefix + "level";
            f.type = PipelineFilterType::Gain;
            f.gainDb = ch.gain;
            f.inverted = ch.phase == 1;
            add(std::move(f));
        }
        config.pipeline.push_back(std::move(step));
    }
    ExportedText out;
    out.text = pipelineYaml(config);
    return out;
}

}  // namespace

ExportedText exportTune(const SceneProfile& tune, const ExportRequest& request) {
    for (const int c : request.channels) {
        if (c < 0 || c >= kOutputChannels) {
            return {{}, 0, "no output channel " + std::to_string(c + 1)};
        }
        for (const ChannelSection& s : channelSections(tune, c)) {
            if (!finite(s.biquad)) {
                return {{}, 0, channelName(c) + " holds a value no filter can be made of"};
            }
        }
    }
    switch (request.format) {
        case ExportFormat::FilterText:
            return exportFilterText(tune, request.channels);
        case ExportFormat::BiquadText:
            return exportBiquadText(tune, request.channels);
        case ExportFormat::PipelineYaml:
            return exportPipelineYaml(tune, request.channels, request.namedFilters);
    }
    return {};
}

}  // namespace oberin
