#include "formats/eq_filter_text.h"

#include <array>

#include "formats/number_text.h"
#include "formats/text_lines.h"
#include "formats/value_limits.h"

namespace oberin {
namespace {

enum class Field { Never, Optional, Required };

struct KindRow {
    EqFilterKind kind;
    std::string_view token;
    Field gain;
    Field q;
};

constexpr std::array kKinds{
    KindRow{EqFilterKind::None, "None", Field::Never, Field::Never},
    KindRow{EqFilterKind::Peaking, "PK", Field::Required, Field::Required},
    KindRow{EqFilterKind::LowShelf, "LS", Field::Required, Field::Never},
    KindRow{EqFilterKind::HighShelf, "HS", Field::Required, Field::Never},
    KindRow{EqFilterKind::LowShelfQ, "LSC", Field::Required, Field::Optional},
    KindRow{EqFilterKind::HighShelfQ, "HSC", Field::Required, Field::Optional},
    KindRow{EqFilterKind::Highpass, "HP", Field::Never, Field::Never},
    KindRow{EqFilterKind::HighpassQ, "HPQ", Field::Never, Field::Required},
    KindRow{EqFilterKind::Lowpass, "LP", Field::Never, Field::Never},
    KindRow{EqFilterKind::LowpassQ, "LPQ", Field::Never, Field::Required},
    KindRow{EqFilterKind::Notch, "NO", Field::Never, Field::Optional},
    KindRow{EqFilterKind::Bandpass, "BP", Field::Never, Field::Required},
};

const KindRow* kindByToken(std::string_view token) {
    for (const KindRow& row : kKinds) {
        if (equalsNoCase(row.token, token)) {
            return &row;
        }
    }
    return nullptr;
}

const KindRow& kindRow(EqFilterKind kind) {
    for (const KindRow& row : kKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kKinds[0];
}

enum class LineKind { Preamp, Channel, Filter, Other };

// Which of the known lines `line` is, and the text after its colon.
LineKind classify(std::string_view line, std::string_view& body) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return LineKind::Other;
    }
    const std::string_view label = trimmed(line.substr(0, colon));
    body = line.substr(colon + 1);
    if (equalsNoCase(label, "Preamp")) {
        return LineKind::Preamp;
    }
    if (equalsNoCase(label, "Channel")) {
        return LineKind::Channel;
    }
    if (label.size() < 6 || !equalsNoCase(label.substr(0, 6), "Filter")) {
        return LineKind::Other;
    }
    // "Filter", or "Filter" and its number.
    const std::string_view number = trimmed(label.substr(6));
    if (!number.empty() && (label.size() == 6 || (label[6] != ' ' && label[6] != '\t'))) {
        return LineKind::Other;
    }
    for (const char c : number) {
        if (c < '0' || c > '9') {
            return LineKind::Other;
        }
    }
    return LineKind::Filter;
}

// The number in words[i + 1] for the field words[i], checked against its range; on success
// `i` moves past the number and an optional `unit` word.
std::string readField(const std::vector<std::string_view>& words, std::size_t& i,
                      std::string_view unit, Quantity quantity, std::optional<double>& out) {
    const std::string name(words[i]);
    if (out) {
        return name + " is given twice";
    }
    if (i + 1 >= words.size()) {
        return name + " has no value";
    }
    const std::optional<double> value = parseNumber(words[i + 1]);
    if (!value) {
        return name + " is not a number: '" + std::string(words[i + 1]) + "'";
    }
    if (std::string problem = rangeProblem(name, quantity, *value); !problem.empty()) {
        return problem;
    }
    out = value;
    i += 2;
    if (!unit.empty() && i < words.size() && equalsNoCase(words[i], unit)) {
        ++i;
    }
    return {};
}

std::string fieldRuleProblem(const KindRow& row, std::string_view name, Field rule, bool present) {
    if (rule == Field::Required && !present) {
        return std::string(row.token) + " needs " + std::string(name);
    }
    if (rule == Field::Never && present) {
        return std::string(row.token) + " takes no " + std::string(name);
    }
    return {};
}

// The text after "Filter N:", e.g. "ON PK Fc 321.0 Hz Gain -1.90 dB Q 1.554".
std::string parseFilter(std::string_view body, EqFilter& filter) {
    const std::vector<std::string_view> words = splitWords(body);
    if (words.empty() || !(equalsNoCase(words[0], "ON") || equalsNoCase(words[0], "OFF"))) {
        return "expected ON or OFF after the colon";
    }
    filter.enabled = equalsNoCase(words[0], "ON");
    if (words.size() < 2) {
        return "the filter has no type";
    }
    const KindRow* row = kindByToken(words[1]);
    if (row == nullptr) {
        return "unknown filter type '" + std::string(words[1]) + "'";
    }
    filter.kind = row->kind;
    std::optional<double> frequency;
    for (std::size_t i = 2; i < words.size();) {
        std::string problem;
        if (equalsNoCase(words[i], "Fc")) {
            problem = readField(words, i, "Hz", Quantity::FilterFrequency, frequency);
        } else if (equalsNoCase(words[i], "Gain")) {
            problem = readField(words, i, "dB", Quantity::Gain, filter.gainDb);
        } else if (equalsNoCase(words[i], "Q")) {
            problem = readField(words, i, "", Quantity::Q, filter.q);
        } else {
            problem = "unexpected '" + std::string(words[i]) + "'";
        }
        if (!problem.empty()) {
            return problem;
        }
    }
    const Field frequencyRule = row->kind == EqFilterKind::None ? Field::Never : Field::Required;
    for (std::string problem :
         {fieldRuleProblem(*row, "Fc", frequencyRule, frequency.has_value()),
          fieldRuleProblem(*row, "Gain", row->gain, filter.gainDb.has_value()),
          fieldRuleProblem(*row, "Q", row->q, filter.q.has_value())}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    filter.frequencyHz = frequency.value_or(0.0);
    return {};
}

std::string parsePreamp(std::string_view body, EqFilterGroup& group, bool& preampSeen) {
    const std::vector<std::string_view> words = splitWords(body);
    if (preampSeen) {
        return "a second Preamp line for the same channels";
    }
    if (words.empty() || words.size() > 2 || (words.size() == 2 && !equalsNoCase(words[1], "dB"))) {
        return "expected 'Preamp: <gain> dB'";
    }
    const std::optional<double> gain = parseNumber(words[0]);
    if (!gain) {
        return "Preamp is not a number: '" + std::string(words[0]) + "'";
    }
    if (std::string problem = rangeProblem("Preamp", Quantity::Gain, *gain); !problem.empty()) {
        return problem;
    }
    group.preampDb = *gain;
    preampSeen = true;
    return {};
}

// A group that holds nothing a writer would put in the file, so a Channel line may take it
// over: keeping it would give a group the written text cannot bring back.
bool isUnused(const EqFilterGroup& group) {
    return group.channels.empty() && group.filters.empty() && group.preampDb == 0;
}

}  // namespace

std::string_view eqFilterKindToken(EqFilterKind kind) {
    return kindRow(kind).token;
}

Parsed<EqFilterText> parseEqFilterText(std::string_view text) {
    using Result = Parsed<EqFilterText>;
    if (std::string problem = textProblem(text); !problem.empty()) {
        return Result::failure(std::move(problem));
    }
    EqFilterText out;
    out.groups.emplace_back();
    bool anyFilter = false;
    bool preampSeen = false;
    TextLines lines(text);
    while (const std::optional<TextLine> line = lines.next()) {
        if (trimmed(line->text).empty()) {
            continue;
        }
        std::string_view body;
        std::string problem;
        switch (classify(line->text, body)) {
            case LineKind::Other:
                if (anyFilter) {
                    problem = "not a Filter, Preamp or Channel line";
                } else {
                    out.header.emplace_back(line->text);
                }
                break;
            case LineKind::Preamp:
                problem = parsePreamp(body, out.groups.back(), preampSeen);
                break;
            case LineKind::Channel: {
                const std::vector<std::string_view> words = splitWords(body);
                if (words.empty()) {
                    problem = "the Channel line names no channel";
                    break;
                }
                if (!isUnused(out.groups.back())) {
                    out.groups.emplace_back();
                }
                out.groups.back().channels.assign(words.begin(), words.end());
                preampSeen = false;
                break;
            }
            case LineKind::Filter: {
                EqFilter filter;
                problem = parseFilter(body, filter);
                out.groups.back().filters.push_back(filter);
                anyFilter = true;
                break;
            }
        }
        if (!problem.empty()) {
            return Result::failure(lineError(line->number, problem));
        }
    }
    if (!anyFilter) {
        return Result::failure("the file has no Filter lines");
    }
    return Result::success(std::move(out));
}

Parsed<EqFilterText> readEqFilterFile(const std::filesystem::path& path) {
    return readTextFile(path, kMaxSettingsTextSize, &parseEqFilterText);
}

std::string eqFilterText(const EqFilterText& filters) {
    std::string out;
    for (const std::string& line : filters.header) {
        out += line + '\n';
    }
    int number = 0;
    for (const EqFilterGroup& group : filters.groups) {
        if (!group.channels.empty()) {
            out += "Channel:";
            for (const std::string& channel : group.channels) {
                out += ' ' + channel;
            }
            out += '\n';
        }
        if (group.preampDb != 0) {
            out += "Preamp: " + fixedRoundTrip(group.preampDb, 1) + " dB\n";
        }
        for (const EqFilter& filter : group.filters) {
            out += "Filter " + std::to_string(++number) + ": " + (filter.enabled ? "ON " : "OFF ");
            out += eqFilterKindToken(filter.kind);
            if (filter.kind != EqFilterKind::None) {
                out += " Fc " + fixedRoundTrip(filter.frequencyHz, 1) + " Hz";
            }
            if (filter.gainDb) {
                out += " Gain " + fixedRoundTrip(*filter.gainDb, 2) + " dB";
            }
            if (filter.q) {
                out += " Q " + fixedRoundTrip(*filter.q, 3);
            }
            out += '\n';
        }
    }
    return out;
}

}  // namespace oberin
