#include "formats/tune_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "formats/biquad_text.h"
#include "formats/eq_filter_sections.h"
#include "model/value_limits.h"
#include "response/band_fit.h"
#include "response/cookbook_sections.h"
#include "response/crossover_design.h"
#include "response/frequency_grid.h"
#include "response/pass_sections.h"
#include "response/peaking_design.h"
#include "response/peaking_q.h"
#include "response/response.h"

namespace oberin {
namespace {

using Role = ImportItem::Role;

constexpr double kFs = kResponseSampleRate;
// Other filters become at most this many bands each.
constexpr int kBandsPerFilter = 2;
constexpr double kSampleMs = 1000.0 / kResponseSampleRate;

std::string number(double v, const char* format = "%g") {
    char text[48];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

bool near(const Biquad& a, const Biquad& b) {
    for (std::size_t k = 0; k < 3; ++k) {
        if (std::fabs(a.b[k] - b.b[k]) > 1e-9 || std::fabs(a.a[k] - b.a[k]) > 1e-9) {
            return false;
        }
    }
    return true;
}

// The role of a lone section: a high- or low-pass of the cookbook's (or the unit's) shape is a
// crossover section, anything else a band.
Role roleOf(const Biquad& s) {
    for (const bool high : {true, false}) {
        const auto pass = passSectionOf(s, high);
        if (!pass) {
            continue;
        }
        if (pass->firstOrder) {
            // A first-order pass has b1 = -b0 (high) or b1 = b0 (low).
            if (std::fabs(s.b[1] + (high ? s.b[0] : -s.b[0])) < 1e-9 && s.b[2] == 0.0) {
                return high ? Role::HighPass : Role::LowPass;
            }
            continue;
        }
        const Biquad cookbook =
            cookbookSection(high ? CookbookKind::HighPass : CookbookKind::LowPass, kFs,
                            pass->cornerHz, 0.0, pass->q);
        if (near(cookbook, s)) {
            return high ? Role::HighPass : Role::LowPass;
        }
    }
    return Role::Band;
}

ImportItem sectionItem(std::string what, const Biquad& s) {
    ImportItem item;
    item.what = std::move(what);
    item.role = roleOf(s);
    item.sections = {s};
    return item;
}

// ---- crossovers

std::vector<Biquad> crossoverSections(bool high, const FilterSettings& f) {
    std::array<Biquad, kCrossoverSections> sections;
    const size_t n = CrossoverBiquads(high ? PassBand::HighPass : PassBand::LowPass, f.fs, f.slope,
                                      f.type, sections);
    return {sections.begin(), sections.begin() + static_cast<std::ptrdiff_t>(n)};
}

double crossoverWorst(bool high, const FilterSettings& f, std::span<const double> target) {
    return worstDifferenceDb(sectionsCurveDb(crossoverSections(high, f)), target);
}

// The family, order and corner of the unit's crossovers closest to `target`: each family and
// order, its corner searched on whole hertz around the corner the file's passes start from.
FilterSettings closestCrossover(bool high, std::span<const double> target, double cornerHz) {
    FilterSettings best{static_cast<int32_t>(std::lround(cornerHz)), kTypeButterworth, 2, 0};
    double bestWorst = crossoverWorst(high, best, target);
    for (const int type : {kTypeButterworth, kTypeLinkwitzRiley, kTypeBessel}) {
        for (int order = 1; order <= kMaxCrossoverOrder; ++order) {
            if (type == kTypeLinkwitzRiley && order % 2 != 0) {
                continue;
            }
            // Golden-section search of the corner in log frequency, then whole hertz.
            double lo = std::log(std::max(20.0, cornerHz / 4));
            double hi = std::log(std::min(20000.0, cornerHz * 4));
            const auto worstAt = [&](double logHz) {
                FilterSettings f;
                f.setFs(static_cast<int32_t>(std::lround(std::exp(logHz))));
                f.setType(type);
                f.setSlope(order);
                return crossoverWorst(high, f, target);
            };
            constexpr double kGolden = 0.6180339887498949;
            for (int i = 0; i < 40; ++i) {
                const double a = hi - kGolden * (hi - lo);
                const double b = lo + kGolden * (hi - lo);
                if (worstAt(a) < worstAt(b)) {
                    hi = b;
                } else {
                    lo = a;
                }
            }
            // The search ends between whole hertz: the corners about it, and the corner the
            // passes start from (where a Butterworth or Linkwitz-Riley filter has all of its
            // sections), settle it.
            const long found = std::lround(std::exp((lo + hi) / 2));
            std::vector<long> corners{std::lround(cornerHz)};
            for (long d = -3; d <= 3; ++d) {
                corners.push_back(found + d);
            }
            for (const long hz : corners) {
                FilterSettings f;
                f.setFs(static_cast<int32_t>(hz));
                f.setType(type);
                f.setSlope(order);
                const double worst = crossoverWorst(high, f, target);
                if (worst < bestWorst) {
                    best = f;
                    bestWorst = worst;
                }
            }
        }
    }
    return best;
}

std::string crossoverText(bool high, const FilterSettings& f) {
    static constexpr const char* kFamilies[] = {"", "Butterworth", "Linkwitz-Riley", "Bessel"};
    return std::string(high ? "${high_pass}" : "${low_pass}") + " " +
           kFamilies[std::clamp(f.type, 1, 3)] + " " + std::to_string(f.slope * 6) + " dB/oct " +
           std::to_string(f.fs) + " Hz";
}

// ---- bands

std::string bandText(int slot, const PeakingBand& b) {
    return "${limit_band} " + std::to_string(slot + 1) + ": " + number(b.freq) + " Hz " +
           number(b.gainDb, "%+.1f") + " dB Q " + number(b.q, "%.1f");
}

// The unit's bands for a band filter: the exact band for a peaking section, a fit otherwise.
BandFit bandsFor(const ImportItem& item, std::span<const double> target) {
    if (item.sections.size() == 1) {
        if (const auto peak = peakingOf(kFs, item.sections.front())) {
            const PeakingBand band =
                onUnitSteps({peak->f0, peak->gainDb,
                             unitQFromCookbookQ(kFs, peak->f0, peak->gainDb, peak->cookbookQ)});
            BandFit fit{{band}, 0};
            fit.worstDb = worstDifferenceDb(bandsCurveDb(fit.bands), target);
            return fit;
        }
    }
    return fitPeakingBands(target, kBandsPerFilter);
}

// The free band (enabled or not, flat) nearest to `hz` on a log scale; -1 when none is left.
int freeSlotNear(const SceneProfile& p, int channel, const std::vector<bool>& taken, double hz) {
    const auto bands = p.bandsOf(channel);
    const int count = std::clamp(p.channels[static_cast<std::size_t>(channel)].eqSize, 0, kEqBands);
    int best = -1;
    for (int b = 0; b < count; ++b) {
        const EqBand& band = bands[static_cast<std::size_t>(b)];
        if (taken[static_cast<std::size_t>(b)] || band.gain != 0.0f) {
            continue;
        }
        const auto distance = [&](int i) {
            return std::fabs(std::log(bands[static_cast<std::size_t>(i)].freq / hz));
        };
        if (best < 0 || distance(b) < distance(best)) {
            best = b;
        }
    }
    return best;
}

std::string tooFar(double worst, double limit) {
    return "${import_too_far} " + number(worst, "%.2f") + " dB (${import_limit} " +
           number(limit, "%.2f") + " dB)";
}

}  // namespace

ExportFormat filterFileForm(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".yaml" || ext == ".yml") {
        return ExportFormat::PipelineYaml;
    }
    std::ifstream in(path, std::ios::binary);
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.find("biquad") != std::string::npos && head.find("b0") != std::string::npos
               ? ExportFormat::BiquadText
               : ExportFormat::FilterText;
}

std::optional<std::vector<ImportItem>> readImportItems(const std::filesystem::path& path,
                                                       ExportFormat form, int channel,
                                                       std::string& error) {
    switch (form) {
        case ExportFormat::FilterText:
            if (auto read = readEqFilterFile(path)) {
                return importItems(*read.value, channel);
            } else {
                error = read.error;
            }
            break;
        case ExportFormat::BiquadText:
            if (auto read = readBiquadFile(path)) {
                return importItems(*read.value);
            } else {
                error = read.error;
            }
            break;
        case ExportFormat::PipelineYaml:
            if (auto read = readPipelineYamlFile(path)) {
                return importItems(*read.value, channel);
            } else {
                error = read.error;
            }
            break;
    }
    return std::nullopt;
}

std::vector<ImportItem> importItems(const EqFilterText& text, int channel) {
    const std::string name = std::to_string(channel + 1);
    const EqFilterGroup* chosen = nullptr;
    for (const EqFilterGroup& g : text.groups) {
        if (std::find(g.channels.begin(), g.channels.end(), name) != g.channels.end()) {
            chosen = &g;
            break;
        }
        if (g.channels.empty() && chosen == nullptr) {
            chosen = &g;
        }
    }
    std::vector<ImportItem> items;
    if (chosen == nullptr) {
        return items;
    }
    int n = 0;
    for (const EqFilter& f : chosen->filters) {
        ++n;
        if (!f.enabled || f.kind == EqFilterKind::None) {
            continue;
        }
        ImportItem item;
        item.what = "Filter " + std::to_string(n) + ": " + std::string(eqFilterKindToken(f.kind)) +
                    " " + number(f.frequencyHz) + " Hz";
        item.role =
            f.kind == EqFilterKind::Highpass || f.kind == EqFilterKind::HighpassQ ? Role::HighPass
            : f.kind == EqFilterKind::Lowpass || f.kind == EqFilterKind::LowpassQ ? Role::LowPass
                                                                                  : Role::Band;
        item.sections = sectionsOf(f);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<ImportItem> importItems(std::span<const Biquad> sections) {
    std::vector<ImportItem> items;
    int n = 0;
    for (const Biquad& s : sections) {
        items.push_back(sectionItem("biquad" + std::to_string(++n), s));
    }
    return items;
}

std::vector<ImportItem> importItems(const PipelineConfig& config, int channel) {
    std::vector<ImportItem> items;
    for (const PipelineStep& step : config.pipeline) {
        if (std::find(step.channels.begin(), step.channels.end(), channel) == step.channels.end()) {
            continue;
        }
        for (const std::string& name : step.names) {
            const auto f = std::find_if(config.filters.begin(), config.filters.end(),
                                        [&](const PipelineFilter& p) { return p.name == name; });
            if (f == config.filters.end()) {
                continue;
            }
            ImportItem item;
            item.what = name;
            using T = PipelineFilterType;
            const double q = f->q.value_or(kDefaultPassQ);
            switch (f->type) {
                case T::FreeBiquad:
                    item = sectionItem(name, f->coefficients);
                    break;
                case T::Peaking:
                    item.sections = {
                        cookbookSection(CookbookKind::Peaking, kFs, f->frequencyHz, f->gainDb, q)};
                    break;
                case T::Highpass:
                case T::Lowpass:
                    item.role = f->type == T::Highpass ? Role::HighPass : Role::LowPass;
                    item.sections = {cookbookSection(
                        f->type == T::Highpass ? CookbookKind::HighPass : CookbookKind::LowPass,
                        kFs, f->frequencyHz, 0.0, q)};
                    break;
                case T::Highshelf:
                case T::Lowshelf: {
                    // A slope in dB per octave is the cookbook's shelf slope S times 12.
                    double shelfQ = q;
                    if (f->slope) {
                        const double big = std::pow(10.0, f->gainDb / 40.0);
                        const double s = std::max(1e-3, *f->slope / 12.0);
                        shelfQ = 1.0 / std::sqrt((big + 1.0 / big) * (1.0 / s - 1.0) + 2.0);
                    }
                    item.sections = {cookbookSection(
                        f->type == T::Highshelf ? CookbookKind::HighShelf : CookbookKind::LowShelf,
                        kFs, f->frequencyHz, f->gainDb, shelfQ)};
                    break;
                }
                case T::ButterworthHighpass:
                case T::ButterworthLowpass:
                case T::LinkwitzRileyHighpass:
                case T::LinkwitzRileyLowpass: {
                    const bool high =
                        f->type == T::ButterworthHighpass || f->type == T::LinkwitzRileyHighpass;
                    const bool lr =
                        f->type == T::LinkwitzRileyHighpass || f->type == T::LinkwitzRileyLowpass;
                    item.role = high ? Role::HighPass : Role::LowPass;
                    FilterSettings settings;
                    settings.setFs(static_cast<int32_t>(std::lround(f->frequencyHz)));
                    settings.setType(lr ? kTypeLinkwitzRiley : kTypeButterworth);
                    settings.setSlope(f->order);
                    item.crossover = settings;
                    item.sections = crossoverSections(high, settings);
                    break;
                }
                case T::Delay:
                    item.role = Role::Delay;
                    item.delayMs = f->delayUnit == PipelineDelayUnit::Samples ? f->delay * kSampleMs
                                                                              : f->delay;
                    break;
                case T::Gain:
                    item.role = Role::Level;
                    item.levelDb = f->gainDb;
                    item.inverted = f->inverted;
                    break;
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

ImportPlan planImport(const SceneProfile& tune, int channel, std::span<const ImportItem> items,
                      double limitDb) {
    ImportPlan plan;
    plan.result = std::make_unique<SceneProfile>(tune);
    if (channel < 0 || channel >= kOutputChannels) {
        return plan;
    }
    SceneProfile& p = *plan.result;
    ChannelSettings& ch = p.channels[static_cast<std::size_t>(channel)];
    std::vector<Biquad> fileSections;  // what the accepted items play in the file
    std::vector<Biquad> unitSections;  // and on the unit
    std::vector<bool> taken(kEqBands, false);
    // In the file's order, whichever pass fills them.
    std::vector<ImportRow> rows(items.size());

    // The passes of each direction together make one crossover filter.
    for (const bool high : {true, false}) {
        const Role role = high ? Role::HighPass : Role::LowPass;
        std::vector<Biquad> target;
        const ImportItem* named = nullptr;
        std::optional<double> corner;
        for (const ImportItem& item : items) {
            if (item.role != role) {
                continue;
            }
            target.insert(target.end(), item.sections.begin(), item.sections.end());
            if (item.crossover && named == nullptr) {
                named = &item;
            }
            for (const Biquad& s : item.sections) {
                if (const auto pass = passSectionOf(s, high); pass && !corner) {
                    corner = pass->cornerHz;
                }
            }
        }
        if (target.empty()) {
            continue;
        }
        const std::vector<double> targetDb = sectionsCurveDb(target);
        const FilterSettings f = named != nullptr
                                     ? *named->crossover
                                     : closestCrossover(high, targetDb, corner.value_or(1000.0));
        const double worst = crossoverWorst(high, f, targetDb);
        const bool refused = worst > limitDb;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ImportItem& item = items[i];
            if (item.role == role) {
                rows[i] = {item.what, refused ? "" : crossoverText(high, f), worst, refused,
                           refused ? tooFar(worst, limitDb) : ""};
                plan.accepted += refused ? 0 : 1;
            }
        }
        if (refused) {
            continue;
        }
        CrossoverSettings& x = ch.crossover;
        if (high) {
            x.setHpFreq(f.fs);
            x.setHpType(f.type);
            x.setHpSlope(f.slope);
        } else {
            x.setLpFreq(f.fs);
            x.setLpType(f.type);
            x.setLpSlope(f.slope);
        }
        fileSections.insert(fileSections.end(), target.begin(), target.end());
        const auto own = crossoverSections(high, f);
        unitSections.insert(unitSections.end(), own.begin(), own.end());
    }

    for (std::size_t i = 0; i < items.size(); ++i) {
        const ImportItem& item = items[i];
        if (item.role == Role::HighPass || item.role == Role::LowPass) {
            continue;  // their rows are the crossover's, made above
        }
        ImportRow& row = rows[i];
        row = {item.what, {}, 0, false, {}};
        switch (item.role) {
            case Role::HighPass:
            case Role::LowPass:
                break;
            case Role::Delay:
                if (!limitOf(Setting::ChannelDelay).limit.holds(item.delayMs)) {
                    row.refused = true;
                    row.reason = "${import_outside_limit}";
                } else {
                    ch.delay =
                        static_cast<float>(nearestLegal(Setting::ChannelDelay, item.delayMs));
                    row.became = "${limit_delay} " + number(ch.delay, "%.3f") + " ms";
                }
                break;
            case Role::Level:
                if (!limitOf(Setting::ChannelLevel).limit.holds(item.levelDb)) {
                    row.refused = true;
                    row.reason = "${import_outside_limit}";
                } else {
                    ch.gain = static_cast<float>(std::round(item.levelDb));
                    ch.phase = item.inverted ? 1 : 0;
                    row.became = "${limit_level} " + number(ch.gain) + " dB" +
                                 (item.inverted ? ", ${limit_phase} 180°" : "");
                }
                break;
            case Role::Band: {
                const std::vector<double> target = sectionsCurveDb(item.sections);
                const BandFit fit = bandsFor(item, target);
                row.worstDb = fit.worstDb;
                if (fit.bands.empty() || fit.worstDb > limitDb) {
                    row.refused = true;
                    row.reason = tooFar(fit.worstDb, limitDb);
                    break;
                }
                std::vector<int> slots;
                for (const PeakingBand& b : fit.bands) {
                    const int slot = freeSlotNear(p, channel, taken, b.freq);
                    if (slot < 0) {
                        break;
                    }
                    slots.push_back(slot);
                    taken[static_cast<std::size_t>(slot)] = true;
                }
                if (slots.size() < fit.bands.size()) {
                    for (const int s : slots) {
                        taken[static_cast<std::size_t>(s)] = false;
                    }
                    row.refused = true;
                    row.reason = "${import_no_free_band}";
                    break;
                }
                auto bands = p.bandsOf(channel);
                for (std::size_t k = 0; k < slots.size(); ++k) {
                    const PeakingBand& b = fit.bands[k];
                    EqBand& band = bands[static_cast<std::size_t>(slots[k])];
                    band.freq = static_cast<int32_t>(std::lround(b.freq));
                    band.gain = static_cast<float>(b.gainDb);
                    band.q = static_cast<float>(b.q);
                    band.enable = 1;
                    unitSections.push_back(DesignPeakingBiquad(kFs, b.freq, b.gainDb, b.q));
                    row.became += (row.became.empty() ? "" : "; ") + bandText(slots[k], b);
                }
                fileSections.insert(fileSections.end(), item.sections.begin(), item.sections.end());
                // Bands imported are meant to play.
                ch.bypass = 0;
                break;
            }
        }
        plan.accepted += row.refused ? 0 : 1;
    }
    plan.rows = std::move(rows);
    plan.worstDb = worstDifferenceDb(sectionsCurveDb(unitSections), sectionsCurveDb(fileSections));
    return plan;
}

}  // namespace oberin
