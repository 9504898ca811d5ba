#include "formats/target_curve.h"

#include "formats/log_interpolation.h"
#include "formats/response_rows.h"
#include "formats/text_lines.h"

namespace oberin {
namespace {

// Rows start with a digit, a sign or a decimal point; anything else is a comment or a title.
bool startsLikeNumber(std::string_view content) {
    const char c = content.front();
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

Parsed<TargetCurve> parseTargetCurveText(std::string_view text) {
    using Result = Parsed<TargetCurve>;
    if (std::string problem = textProblem(text); !problem.empty()) {
        return Result::failure(std::move(problem));
    }
    TargetCurve out;
    TextLines lines(text);
    while (const std::optional<TextLine> line = lines.next()) {
        const std::string_view content = trimmed(line->text);
        if (content.empty() || !startsLikeNumber(content)) {
            continue;
        }
        ResponseRow row;
        std::string problem = parseResponseRow(content, 2, row);
        if (problem.empty() && !out.frequencyHz.empty()) {
            problem = risingProblem(out.frequencyHz.back(), row.values[0]);
        }
        if (!problem.empty()) {
            return Result::failure(lineError(line->number, problem));
        }
        out.frequencyHz.push_back(row.values[0]);
        out.db.push_back(row.values[1]);
    }
    if (std::string problem = pointCountProblem(out.frequencyHz.size()); !problem.empty()) {
        return Result::failure(std::move(problem));
    }
    return Result::success(std::move(out));
}

Parsed<TargetCurve> readTargetCurveFile(const std::filesystem::path& path) {
    return readTextFile(path, kMaxSettingsTextSize, &parseTargetCurveText);
}

std::vector<double> targetDbAt(const TargetCurve& curve, std::span<const double> frequencies) {
    return interpolateLogFrequency(curve.frequencyHz, curve.db, frequencies);
}

}  // namespace oberin
