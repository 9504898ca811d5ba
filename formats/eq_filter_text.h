#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/parsed.h"

namespace oberin {

// The filter kinds of equalizer filter text, by the token the text uses for each.
enum class EqFilterKind {
    None,        // "None": an empty slot
    Peaking,     // "PK": Fc, Gain, Q
    LowShelf,    // "LS": Fc, Gain
    HighShelf,   // "HS": Fc, Gain
    LowShelfQ,   // "LSC": Fc, Gain, optional Q
    HighShelfQ,  // "HSC": Fc, Gain, optional Q
    Highpass,    // "HP": Fc
    HighpassQ,   // "HPQ": Fc, Q
    Lowpass,     // "LP": Fc
    LowpassQ,    // "LPQ": Fc, Q
    Notch,       // "NO": Fc, optional Q
    Bandpass,    // "BP": Fc, Q
};

// One "Filter" line. Gain and Q are present exactly when the kind has them.
struct EqFilter {
    bool enabled = true;
    EqFilterKind kind = EqFilterKind::None;
    double frequencyHz = 0;  // 0 only for None
    std::optional<double> gainDb;
    std::optional<double> q;
    bool operator==(const EqFilter&) const = default;
};

// The filters that follow one "Channel:" line (or those before any, for every channel), with
// the channel tokens as written ("1", "L", "1 2" gives {"1", "2"}).
struct EqFilterGroup {
    std::vector<std::string> channels;
    double preampDb = 0;
    std::vector<EqFilter> filters;
    bool operator==(const EqFilterGroup&) const = default;
};

// A whole equalizer filter text: the free-text lines above the first filter (blank lines are
// not kept), then the groups in file order. Only the first group may have no channels.
struct EqFilterText {
    std::vector<std::string> header;
    std::vector<EqFilterGroup> groups;
    bool operator==(const EqFilterText&) const = default;
};

// The filter-kind token ("PK", "LSC", "None", ...).
std::string_view eqFilterKindToken(EqFilterKind kind);

Parsed<EqFilterText> parseEqFilterText(std::string_view text);
Parsed<EqFilterText> readEqFilterFile(const std::filesystem::path& path);

// Header lines as given, then per group its Channel line, its Preamp line when not 0 dB and its
// filters numbered through the file ("Filter 3: ON PK Fc 321.0 Hz Gain -1.90 dB Q 1.554").
// Numbers get at least the usual 1 (Fc), 2 (Gain) and 3 (Q) decimals and as many more as
// reading them back to the same double takes.
std::string eqFilterText(const EqFilterText& filters);

}  // namespace oberin
