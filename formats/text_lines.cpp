#include "formats/text_lines.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/bounded_file.h"

namespace oberin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isControlByte(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

TextLines::TextLines(std::string_view text) : rest_(withoutByteOrderMark(text)) {}

std::optional<TextLine> TextLines::next() {
    if (rest_.empty()) {
        return std::nullopt;
    }
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return TextLine{++number_, line};
}

std::string lineError(int line, std::string_view what) {
    std::string out = "line " + std::to_string(line) + ": ";
    out += what;
    return out;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return text;
}

std::string textProblem(std::string_view text) {
    text = withoutByteOrderMark(text);
    int line = 1;
    bool blank = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A carriage return is a line ending only right before a line feed.
        const bool lineEndReturn = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (isControlByte(c) && !lineEndReturn) {
            char what[64];
            std::snprintf(what, sizeof what, "not a text file (byte 0x%02X)", c);
            return lineError(line, what);
        }
        if (c == '\n') {
            ++line;
        } else if (!isSeparator(static_cast<char>(c)) && c != '\r') {
            blank = false;
        }
    }
    // A byte-order mark belongs before the first line only; one further in is pasted junk, and
    // would become the file's own mark once a writer moved its line to the top.
    if (const std::size_t mark = text.find(kByteOrderMark); mark != std::string_view::npos) {
        const auto before = text.substr(0, mark);
        return lineError(static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1,
                         "a byte-order mark inside the text");
    }
    return blank ? std::string("the file is empty") : std::string();
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSeparator(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSeparator(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<double> parseNumber(std::string_view token) {
    // from_chars takes no plus sign; a second sign after it must still fail.
    if (token.starts_with('+')) {
        token.remove_prefix(1);
        if (token.starts_with('-')) {
            return std::nullopt;
        }
    }
    double value = 0;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc{} || ptr != end || token.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !isSeparator(text[i])) {
            ++i;
        }
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> splitRow(std::string_view line, std::span<std::string_view> fields) {
    std::size_t count = 0;
    std::size_t i = 0;
    bool commaPending = false;
    while (i < line.size()) {
        if (isSeparator(line[i])) {
            ++i;
        } else if (line[i] == ',') {
            if (commaPending || count == 0) {
                return std::nullopt;
            }
            commaPending = true;
            ++i;
        } else {
            const std::size_t start = i;
            while (i < line.size() && !isSeparator(line[i]) && line[i] != ',') {
                ++i;
            }
            if (count < fields.size()) {
                fields[count] = line.substr(start, i - start);
            }
            ++count;
            commaPending = false;
        }
    }
    if (commaPending) {
        return std::nullopt;
    }
    return count;
}

std::string readProblem(const std::filesystem::path& path, std::size_t limit, std::string& text) {
    switch (readBoundedFile(path, limit, text)) {
        case FileRead::Read:
            return {};
        case FileRead::CannotOpen:
            return "the file cannot be opened";
        case FileRead::NotAFile:
            return "not a regular file";
        case FileRead::TooLarge:
            return "the file is larger than " + std::to_string(limit >> 20) + " MB";
        case FileRead::ShortRead:
            break;
    }
    return "the file could not be read whole";
}

}  // namespace oberin
