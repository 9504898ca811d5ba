#include "formats/biquad_text.h"

#include <array>
#include <optional>

#include "formats/number_text.h"
#include "formats/text_lines.h"
#include "formats/value_limits.h"

namespace oberin {
namespace {

// The coefficient names in the order the text lists them, with the sign the text gives each
// against the standard form.
struct CoefficientName {
    std::string_view name;
    double sign;
};
constexpr std::array<CoefficientName, 5> kCoefficients{{
    {"b0", 1.0},
    {"b1", 1.0},
    {"b2", 1.0},
    {"a1", -1.0},
    {"a2", -1.0},
}};

// A section being read: its line, its label and the coefficients seen so far.
struct OpenSection {
    int line = 0;
    std::string label;
    std::array<std::optional<double>, 5> values;
};

Biquad standardSection(const std::array<std::optional<double>, 5>& values) {
    Biquad section;
    section.b = {*values[0] * kCoefficients[0].sign, *values[1] * kCoefficients[1].sign,
                 *values[2] * kCoefficients[2].sign};
    section.a = {1.0, *values[3] * kCoefficients[3].sign, *values[4] * kCoefficients[4].sign};
    return section;
}

// Why `section` cannot be closed (a coefficient missing), naming its own line.
std::string closeSection(const OpenSection& section, std::vector<Biquad>& out) {
    for (std::size_t k = 0; k < kCoefficients.size(); ++k) {
        if (!section.values[k]) {
            return lineError(section.line,
                             section.label + " has no " + std::string(kCoefficients[k].name));
        }
    }
    out.push_back(standardSection(section.values));
    return {};
}

bool isSectionLabel(std::string_view item) {
    if (item.size() < 6 || !equalsNoCase(item.substr(0, 6), "biquad")) {
        return false;
    }
    for (const char c : item.substr(6)) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string readCoefficient(std::string_view item, OpenSection& section) {
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
        return "expected a biquad label or name=value, not '" + std::string(item) + "'";
    }
    const std::string_view name = trimmed(item.substr(0, equals));
    const std::string_view valueText = trimmed(item.substr(equals + 1));
    for (std::size_t k = 0; k < kCoefficients.size(); ++k) {
        if (!equalsNoCase(kCoefficients[k].name, name)) {
            continue;
        }
        const std::string label(kCoefficients[k].name);
        if (section.line == 0) {
            return label + " comes before any biquad label";
        }
        if (section.values[k]) {
            return label + " is given twice in " + section.label;
        }
        const std::optional<double> value = parseNumber(valueText);
        if (!value) {
            return label + " is not a number: '" + std::string(valueText) + "'";
        }
        if (std::string problem = rangeProblem(label, Quantity::Coefficient, *value);
            !problem.empty()) {
            return problem;
        }
        section.values[k] = value;
        return {};
    }
    return "unknown coefficient '" + std::string(name) + "'";
}

}  // namespace

Parsed<std::vector<Biquad>> parseBiquadText(std::string_view text) {
    using Result = Parsed<std::vector<Biquad>>;
    if (std::string problem = textProblem(text); !problem.empty()) {
        return Result::failure(std::move(problem));
    }
    std::vector<Biquad> sections;
    OpenSection open;
    TextLines lines(text);
    while (const std::optional<TextLine> line = lines.next()) {
        if (trimmed(line->text).starts_with('#')) {
            continue;
        }
        std::string_view rest = line->text;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = trimmed(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            if (item.empty()) {
                continue;
            }
            if (isSectionLabel(item)) {
                if (open.line != 0) {
                    if (std::string problem = closeSection(open, sections); !problem.empty()) {
                        return Result::failure(std::move(problem));
                    }
                }
                open = OpenSection{line->number, std::string(item), {}};
                continue;
            }
            if (std::string problem = readCoefficient(item, open); !problem.empty()) {
                return Result::failure(lineError(line->number, problem));
            }
        }
    }
    if (open.line == 0) {
        return Result::failure("the file has no biquad sections");
    }
    if (std::string problem = closeSection(open, sections); !problem.empty()) {
        return Result::failure(std::move(problem));
    }
    return Result::success(std::move(sections));
}

Parsed<std::vector<Biquad>> readBiquadFile(const std::filesystem::path& path) {
    return readTextFile(path, kMaxSettingsTextSize, &parseBiquadText);
}

std::string biquadText(std::span<const Biquad> sections) {
    std::string out;
    int number = 0;
    for (const Biquad& section : sections) {
        out += "biquad" + std::to_string(++number) + ",\n";
        const std::array<double, 5> values{section.b[0], section.b[1], section.b[2], section.a[1],
                                           section.a[2]};
        for (std::size_t k = 0; k < kCoefficients.size(); ++k) {
            out += std::string(kCoefficients[k].name) + '=' +
                   seventeenDigits(values[k] * kCoefficients[k].sign) + ",\n";
        }
    }
    return out;
}

}  // namespace oberin
