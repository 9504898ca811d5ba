#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace oberin {

// One row of a measurement or target file: frequency, level and, in measurements, phase.
struct ResponseRow {
    std::array<double, 3> values{};
    std::size_t columns = 0;
};

// Reads a row of 2..maxColumns numbers separated by a comma, spaces or tabs, each checked
// against its column's range; the problem when it is not one (empty when it is).
std::string parseResponseRow(std::string_view line, std::size_t maxColumns, ResponseRow& row);

// Why a row at `frequency` cannot follow one at `previous` (empty when it rises).
std::string risingProblem(double previous, double frequency);

// Why a file with `rows` points is too short (empty when it has enough).
std::string pointCountProblem(std::size_t rows);

}  // namespace oberin
