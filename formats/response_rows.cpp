#include "formats/response_rows.h"

#include <optional>
#include <vector>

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
    {"frequency", Quantity::MeasuredFrequency},
    {"level", Quantity::Level},
    {"phase", Quantity::Phase},
}};

}  // namespace

std::string parseResponseRow(std::string_view line, std::size_t maxColumns, ResponseRow& row) {
    const std::optional<std::vector<std::string_view>> fields = splitRow(line);
    if (!fields) {
        return "a comma with no value beside it";
    }
    if (fields->size() < 2 || fields->size() > maxColumns) {
        return "expected " + std::string(maxColumns == 2 ? "2" : "2 or 3") + " numbers, found " +
               std::to_string(fields->size()) + " fields";
    }
    for (std::size_t k = 0; k < fields->size(); ++k) {
        const std::optional<double> value = parseNumber((*fields)[k]);
        const std::string name(kColumns[k].name);
        if (!value) {
            return "the " + name + " is not a number: '" + std::string((*fields)[k]) + "'";
        }
        if (std::string problem = rangeProblem(name, kColumns[k].quantity, *value);
            !problem.empty()) {
            return problem;
        }
        row.values[k] = *value;
    }
    row.columns = fields->size();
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
