#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/eq_filter_text.h"
#include "formats/pipeline_config.h"
#include "formats/tune_export.h"
#include "model/scene_profile.h"
#include "response/biquad.h"

namespace oberin {

// One filter of another tool's file, as the import takes it.
struct ImportItem {
    enum class Role { Band, HighPass, LowPass, Delay, Level };
    std::string what;  // where it came from, for the user ("line 7: PK 321 Hz")
    Role role = Role::Band;
    std::vector<Biquad> sections;  // what it plays at 48000 Hz (bands and passes)
    // A crossover the file names by family and order (FilterSettings' codes), or the delay in
    // ms, or the level in dB with its polarity.
    std::optional<FilterSettings> crossover;
    double delayMs = 0;
    double levelDb = 0;
    bool inverted = false;
};

// The items a file gives output channel `channel` (0-5): a filter text's group that names the
// channel ("1"-"6") or, failing one, the group that names none; every biquad section; the
// pipeline's filter steps that run on the channel.
std::vector<ImportItem> importItems(const EqFilterText& text, int channel);
std::vector<ImportItem> importItems(std::span<const Biquad> sections);
std::vector<ImportItem> importItems(const PipelineConfig& config, int channel);

// The form of a filter file: a .yaml or .yml name is a pipeline configuration, a file whose
// first 512 bytes name a "biquad" and a "b0" coefficient text, anything else filter text.
ExportFormat filterFileForm(const std::filesystem::path& path);

// The items of a filter file for `channel`, read in its form; the reader's message (naming the
// line at fault) in `error` when it cannot be read.
std::optional<std::vector<ImportItem>> readImportItems(const std::filesystem::path& path,
                                                       ExportFormat form, int channel,
                                                       std::string& error);

// What one item became.
struct ImportRow {
    std::string what;
    std::string became;  // in the window's words, with language keys; empty when refused
    double worstDb = 0;  // the largest difference from the item's own curve, 20 Hz-20 kHz
    bool refused = false;
    std::string reason;  // why it was refused, with language keys
};

struct ImportPlan {
    std::vector<ImportRow> rows;
    std::unique_ptr<SceneProfile> result;  // the tune with the accepted items applied
    // The largest difference between what the accepted items play on the unit and what they
    // play in the file.
    double worstDb = 0;
    int accepted = 0;
};

// Turns the items into the unit's settings of `channel`: a peaking filter of either design
// becomes the one band of the same curve, any other band filter one or two bands fitted to its
// curve, the passes of each direction the crossover family, order and corner closest to them,
// a delay and a level the channel's own. Bands go into the channel's free bands (flat ones),
// each into the one nearest its frequency. An item the unit cannot play within `limitDb` of the
// file's curve, or without a free band, is refused with the reason and leaves nothing behind.
ImportPlan planImport(const SceneProfile& tune, int channel, std::span<const ImportItem> items,
                      double limitDb);

}  // namespace oberin
