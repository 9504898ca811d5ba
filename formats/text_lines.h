#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/parsed.h"

namespace oberin {

// Largest files the interchange readers take: filter lists, coefficients and configurations are
// a few kilobytes; long measurements reach megabytes.
inline constexpr std::size_t kMaxSettingsTextSize = 16u << 20;
inline constexpr std::size_t kMaxMeasurementTextSize = 64u << 20;

// One line of a text file without its end-of-line characters, numbered from 1.
struct TextLine {
    int number = 0;
    std::string_view text;
};

// Walks the lines of a text already checked by textProblem(), accepting \n and \r\n endings.
class TextLines {
public:
    explicit TextLines(std::string_view text);
    // The next line, or nothing at the end of the text.
    std::optional<TextLine> next();

private:
    std::string_view rest_;
    int number_ = 0;
};

// "line N: what".
std::string lineError(int line, std::string_view what);

// Why `text` is not a text file these readers take: empty or blank, or a control byte or a
// byte-order mark after the start (naming the line that holds it). Empty when it is text. A
// leading UTF-8 byte-order mark is allowed.
std::string textProblem(std::string_view text);

// `text` without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

// `text` without leading and trailing spaces and tabs.
std::string_view trimmed(std::string_view text);

// A decimal number in the whole of `token` (an optional sign, digits, fraction, exponent);
// nothing for other text and for values that are not finite ("nan", "inf", "1e999").
std::optional<double> parseNumber(std::string_view token);

// The words of `text` between spaces and tabs.
std::vector<std::string_view> splitWords(std::string_view text);

// Whether `a` and `b` are the same letters, ignoring ASCII case.
bool equalsNoCase(std::string_view a, std::string_view b);

// The fields of a row separated by spaces, tabs or a single comma (with spaces around it): how
// many there are, the first `fields.size()` of them stored in `fields`; nothing when a comma
// has no field on one side. Rows of long measurements are split without allocating.
std::optional<std::size_t> splitRow(std::string_view line, std::span<std::string_view> fields);

// Why the file could not be read whole (empty when it was).
std::string readProblem(const std::filesystem::path& path, std::size_t limit, std::string& text);

// Reads the file `path` whole through the shared bounded reader and hands its text to `parse`;
// a file that cannot be read, or is larger than `limit`, gets a message of its own.
template <typename T>
Parsed<T> readTextFile(const std::filesystem::path& path, std::size_t limit,
                       Parsed<T> (*parse)(std::string_view)) {
    std::string text;
    if (std::string problem = readProblem(path, limit, text); !problem.empty()) {
        return Parsed<T>::failure(std::move(problem));
    }
    return parse(text);
}

}  // namespace oberin
