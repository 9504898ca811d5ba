#include "formats/response_rows.h"

#include <optional>

#include "formats/number_text.h"
#include "formats/text_lines.h"
#include "formats/value_limits.h"

namespace oberin {
namespace {

struct Column {
    std::string_view name;
    Quantity quantity;
};
constexpr std::array<Column, 3> kColumns{{
    {"the frequency", Quantity::MeasuredFrequency},
    {"the level", Quantity::Level},
    {"the phase", Quantity::Phase},
}};

}  // namespace

std::string parseResponseRow(std::string_view line, std::size_t maxColumns, ResponseRow& row) {
    std::array<std::string_view, 3> fields;
    const std::optional<std::size_t> count = splitRow(line, fields);
    if (!count) {
        return "a comma with no value beside it";
    }
    if (*count < 2 || *count > maxColumns) {
        return "expected " + std::string(maxColumns == 2 ? "2" : "2 or 3") + " numbers, found " +
               std::to_string(*count) + " fields";
    }
    for (std::size_t k = 0; k < *count; ++k) {
        const std::optional<double> value = parseNumber(fields[k]);
        if (!value) {
            return std::string(kColumns[k].name) + " is not a number: '" + std::string(fields[k]) +
                   "'";
        }
        if (std::string problem = rangeProblem(kColumns[k].name, kColumns[k].quantity, *value);
            !problem.empty()) {
            return problem;
        }
        row.values[k] = *value;
    }
    row.columns = *count;
    return {};
}

std::string risingProblem(double previous, double frequency) {
    if (frequency > previous) {
        return {};
    }
    return "the frequency " + shortestText(frequency) + " Hz does not rise above the " +
           shortestText(previous) + " Hz before it";
}

std::string pointCountProblem(std::size_t rows) {
    return rows >= 2 ? std::string() : "the file holds fewer than 2 points";
}

}  // namespace oberin
