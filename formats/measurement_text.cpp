#include "formats/measurement_text.h"

#include <cmath>

#include "formats/log_interpolation.h"
#include "formats/response_rows.h"
#include "formats/text_lines.h"

namespace oberin {
namespace {

// Phase without the 360-degree jumps between neighbouring points.
std::vector<double> unwrapped(std::span<const double> phase) {
    std::vector<double> out(phase.begin(), phase.end());
    double shift = 0;
    for (std::size_t k = 1; k < out.size(); ++k) {
        const double step = phase[k] - phase[k - 1];
        shift -= 360.0 * std::round(step / 360.0);
        out[k] = phase[k] + shift;
    }
    return out;
}

double wrapped(double degrees) {
    return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0);
}

}  // namespace

Parsed<Measurement> parseMeasurementText(std::string_view text) {
    using Result = Parsed<Measurement>;
    if (std::string problem = textProblem(text); !problem.empty()) {
        return Result::failure(std::move(problem));
    }
    Measurement out;
    std::size_t columns = 0;
    TextLines lines(text);
    while (const std::optional<TextLine> line = lines.next()) {
        const std::string_view content = trimmed(line->text);
        if (content.empty()) {
            continue;
        }
        if (content.starts_with('*')) {
            if (columns != 0) {
                return Result::failure(lineError(line->number, "a comment line among the data"));
            }
            continue;
        }
        ResponseRow row;
        std::string problem = parseResponseRow(content, 3, row);
        if (problem.empty() && columns != 0 && row.columns != columns) {
            problem = "this row has " + std::to_string(row.columns) + " columns, those above " +
                      std::to_string(columns);
        }
        if (problem.empty() && !out.frequencyHz.empty()) {
            problem = risingProblem(out.frequencyHz.back(), row.values[0]);
        }
        if (!problem.empty()) {
            return Result::failure(lineError(line->number, problem));
        }
        columns = row.columns;
        out.frequencyHz.push_back(row.values[0]);
        out.db.push_back(row.values[1]);
        if (columns == 3) {
            out.phaseDeg.push_back(row.values[2]);
        }
    }
    if (std::string problem = pointCountProblem(out.frequencyHz.size()); !problem.empty()) {
        return Result::failure(std::move(problem));
    }
    return Result::success(std::move(out));
}

Parsed<Measurement> readMeasurementFile(const std::filesystem::path& path) {
    return readTextFile(path, kMaxMeasurementTextSize, &parseMeasurementText);
}

std::vector<double> measurementDbAt(const Measurement& measurement,
                                    std::span<const double> frequencies) {
    return interpolateLogFrequency(measurement.frequencyHz, measurement.db, frequencies);
}

std::vector<double> measurementPhaseAt(const Measurement& measurement,
                                       std::span<const double> frequencies) {
    if (measurement.phaseDeg.empty()) {
        return std::vector<double>(frequencies.size(), 0.0);
    }
    std::vector<double> out = interpolateLogFrequency(measurement.frequencyHz,
                                                      unwrapped(measurement.phaseDeg), frequencies);
    for (double& degrees : out) {
        degrees = wrapped(degrees);
    }
    return out;
}

}  // namespace oberin
