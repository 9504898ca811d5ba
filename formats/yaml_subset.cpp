#include "formats/yaml_subset.h"

#include <algorithm>
#include <optional>

#include "formats/text_lines.h"

namespace oberin {
namespace {

// Deeper nesting than any configuration has; the limit keeps hostile files off the stack.
constexpr int kMaxDepth = 32;

// A line with its comment and trailing spaces removed and its indentation counted.
struct YamlLine {
    int number = 0;
    int indent = 0;
    std::string_view text;
};

constexpr std::string_view kUnsupportedStarts = "&*!|>%@`";

bool opensScalar(std::string_view before) {
    const std::string_view head = trimmed(before);
    return head.empty() || std::string_view(":-[{,").find(head.back()) != std::string_view::npos;
}

// Where a comment starts: a '#' at the start or after a space, outside quotes.
std::size_t commentStart(std::string_view text) {
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (quote == '"' && c == '\\') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
        } else if ((c == '"' || c == '\'') && opensScalar(text.substr(0, i))) {
            quote = c;
        } else if (c == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The end of the quoted scalar opening at text[0], one past its closing quote, or npos.
std::size_t quotedEnd(std::string_view text) {
    const char quote = text[0];
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (quote == '"' && text[i] == '\\') {
            ++i;
        } else if (text[i] == quote) {
            if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
                ++i;
            } else {
                return i + 1;
            }
        }
    }
    return std::string_view::npos;
}

// The text of a scalar as written (quoted or plain), or the problem with it.
std::string scalarText(std::string_view raw, std::string& out) {
    out.clear();
    if (raw.empty()) {
        return {};
    }
    if (raw[0] != '"' && raw[0] != '\'') {
        if (kUnsupportedStarts.find(raw[0]) != std::string_view::npos) {
            return "anchors, aliases, tags and block scalars are not read: '" + std::string(raw) +
                   "'";
        }
        out = raw;
        return {};
    }
    if (quotedEnd(raw) != raw.size()) {
        return "an unclosed or misplaced quote in '" + std::string(raw) + "'";
    }
    const std::string_view inner = raw.substr(1, raw.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (raw[0] == '\'' && inner[i] == '\'') {
            ++i;  // '' stands for one quote
        } else if (raw[0] == '"' && inner[i] == '\\') {
            ++i;
            const char escaped = inner[i];
            out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            continue;
        }
        out += inner[i];
    }
    return {};
}

// Splits "key: value" (or "key:") at its colon; false when the text is no mapping entry.
bool splitKey(std::string_view text, std::string_view& key, std::string_view& value) {
    if (text.empty() || text[0] == '{' || text[0] == '[') {
        return false;
    }
    std::size_t from = 0;
    if (text[0] == '"' || text[0] == '\'') {
        from = quotedEnd(text);
        if (from == std::string_view::npos) {
            return false;
        }
    }
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == ':' && (i + 1 == text.size() || text[i + 1] == ' ')) {
            key = trimmed(text.substr(0, i));
            value = trimmed(text.substr(i + 1));
            return true;
        }
    }
    return false;
}

bool isListItem(std::string_view text) {
    return text == "-" || text.starts_with("- ");
}

YamlNode scalarNode(std::string text, int line) {
    YamlNode node;
    node.line = line;
    node.scalar = std::move(text);
    return node;
}

std::string addEntry(YamlNode& map, std::string key, YamlNode value) {
    if (std::find(map.keys.begin(), map.keys.end(), key) != map.keys.end()) {
        return "'" + key + "' is given twice";
    }
    map.keys.push_back(std::move(key));
    map.items.push_back(std::move(value));
    return {};
}

// Reads one inline value: "{a: 1, b: [2, 3]}", "[x, y]" or a scalar.
class FlowParser {
public:
    FlowParser(std::string_view text, int line) : text_(text), line_(line) {}

    std::string whole(YamlNode& out) {
        std::string problem = value(out, 0);
        skipSpaces();
        if (problem.empty() && pos_ < text_.size()) {
            problem = "unexpected '" + std::string(text_.substr(pos_)) + "'";
        }
        return problem;
    }

private:
    void skipSpaces() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }

    std::string value(YamlNode& out, int depth) {
        if (depth > kMaxDepth) {
            return "nested too deeply";
        }
        skipSpaces();
        out.line = line_;
        if (pos_ < text_.size() && text_[pos_] == '{') {
            return collection(out, depth, '}');
        }
        if (pos_ < text_.size() && text_[pos_] == '[') {
            return collection(out, depth, ']');
        }
        return scalar(out, depth == 0 ? std::string_view{} : std::string_view(",]}"));
    }

    // A scalar up to one of `stops` (inside a flow collection) or the end of the text.
    std::string scalar(YamlNode& out, std::string_view stops) {
        out.kind = YamlNode::Kind::Scalar;
        const std::string_view rest = text_.substr(pos_);
        std::size_t length = 0;
        if (!rest.empty() && (rest[0] == '"' || rest[0] == '\'')) {
            length = std::min(quotedEnd(rest), rest.size());
        } else {
            length = stops.empty() ? rest.size() : std::min(rest.find_first_of(stops), rest.size());
        }
        pos_ += length;
        return scalarText(trimmed(rest.substr(0, length)), out.scalar);
    }

    std::string key(std::string& out) {
        skipSpaces();
        YamlNode node;
        const std::string_view rest = text_.substr(pos_);
        const bool quoted = !rest.empty() && (rest[0] == '"' || rest[0] == '\'');
        const std::size_t length = quoted ? std::min(quotedEnd(rest), rest.size())
                                          : std::min(rest.find_first_of(":,]}"), rest.size());
        pos_ += length;
        skipSpaces();
        if (pos_ >= text_.size() || text_[pos_] != ':') {
            return "expected 'key: value' in a {} mapping";
        }
        ++pos_;
        return scalarText(trimmed(rest.substr(0, length)), out);
    }

    std::string collection(YamlNode& out, int depth, char close) {
        out.kind = close == '}' ? YamlNode::Kind::Map : YamlNode::Kind::List;
        ++pos_;
        skipSpaces();
        if (pos_ < text_.size() && text_[pos_] == close) {
            ++pos_;
            return {};
        }
        while (true) {
            YamlNode item;
            std::string name;
            std::string problem = close == '}' ? key(name) : std::string();
            if (problem.empty()) {
                problem = value(item, depth + 1);
            }
            if (problem.empty()) {
                problem = close == '}' ? addEntry(out, std::move(name), std::move(item))
                                       : (out.items.push_back(std::move(item)), std::string());
            }
            if (!problem.empty()) {
                return problem;
            }
            skipSpaces();
            if (pos_ >= text_.size()) {
                return std::string("a '") + (close == '}' ? '{' : '[') + "' with no closing '" +
                       close + "' on its line";
            }
            const char next = text_[pos_++];
            if (next == close) {
                return {};
            }
            if (next != ',') {
                return std::string("expected ',' or '") + close + "', not '" + next + "'";
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_;
};

// Reads indented blocks: a mapping at one indentation, or a list of "- " items.
class BlockParser {
public:
    explicit BlockParser(std::span<const YamlLine> lines) : lines_(lines.begin(), lines.end()) {}

    Parsed<YamlNode> run() {
        YamlNode node;
        if (lines_.empty()) {
            return Parsed<YamlNode>::success(node);
        }
        std::string problem = block(lines_[0].indent, 0, node);
        if (problem.empty() && pos_ < lines_.size()) {
            problem = lineError(lines_[pos_].number, "unexpected indentation");
        }
        if (!problem.empty()) {
            return Parsed<YamlNode>::failure(std::move(problem));
        }
        return Parsed<YamlNode>::success(std::move(node));
    }

private:
    bool at(int indent) const { return pos_ < lines_.size() && lines_[pos_].indent == indent; }

    std::string block(int indent, int depth, YamlNode& out) {
        if (depth > kMaxDepth) {
            return lineError(lines_[pos_].number, "nested too deeply");
        }
        out.line = lines_[pos_].number;
        return isListItem(lines_[pos_].text) ? list(indent, depth, out) : map(indent, depth, out);
    }

    // The value of a key or list item with nothing after it: the more indented block below
    // (or, for a key, a list at the key's own indentation), else an empty scalar.
    std::string nested(int indent, int depth, int line, bool sameIndentList, YamlNode& out) {
        if (pos_ < lines_.size() && lines_[pos_].indent > indent) {
            return block(lines_[pos_].indent, depth + 1, out);
        }
        if (sameIndentList && at(indent) && isListItem(lines_[pos_].text)) {
            out.line = lines_[pos_].number;
            return list(indent, depth + 1, out);
        }
        out = scalarNode({}, line);
        return {};
    }

    std::string inlineValue(std::string_view text, int line, YamlNode& out) {
        if (std::string problem = FlowParser(text, line).whole(out); !problem.empty()) {
            return lineError(line, problem);
        }
        return {};
    }

    std::string map(int indent, int depth, YamlNode& out) {
        out.kind = YamlNode::Kind::Map;
        while (at(indent) && !isListItem(lines_[pos_].text)) {
            const YamlLine line = lines_[pos_++];
            std::string_view keyText;
            std::string_view valueText;
            if (!splitKey(line.text, keyText, valueText)) {
                return lineError(line.number, "expected 'key: value'");
            }
            std::string key;
            if (std::string problem = scalarText(keyText, key); !problem.empty()) {
                return lineError(line.number, problem);
            }
            YamlNode value;
            std::string problem = valueText.empty()
                                      ? nested(indent, depth, line.number, true, value)
                                      : inlineValue(valueText, line.number, value);
            if (problem.empty()) {
                problem = addEntry(out, std::move(key), std::move(value));
                if (!problem.empty()) {
                    problem = lineError(line.number, problem);
                }
            }
            if (!problem.empty()) {
                return problem;
            }
        }
        return {};
    }

    std::string list(int indent, int depth, YamlNode& out) {
        out.kind = YamlNode::Kind::List;
        while (at(indent) && isListItem(lines_[pos_].text)) {
            YamlLine& line = lines_[pos_];
            const std::string_view content = trimmed(line.text.substr(1));
            YamlNode item;
            std::string problem;
            std::string_view key;
            std::string_view value;
            if (content.empty()) {
                ++pos_;
                problem = nested(indent, depth, line.number, false, item);
            } else if (isListItem(content) || splitKey(content, key, value)) {
                // "- key: value" opens a mapping (or "- - x" a list) at the content's column.
                line.indent += static_cast<int>(content.data() - line.text.data());
                line.text = content;
                problem = block(line.indent, depth + 1, item);
            } else {
                ++pos_;
                problem = inlineValue(content, line.number, item);
            }
            if (!problem.empty()) {
                return problem;
            }
            out.items.push_back(std::move(item));
        }
        return {};
    }

    std::vector<YamlLine> lines_;
    std::size_t pos_ = 0;
};

bool isPlainSafe(std::string_view text) {
    if (text.empty() || text[0] == '-') {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

// The non-blank lines of `text`, or the line where a tab indents.
Parsed<std::vector<YamlLine>> yamlLines(std::string_view text) {
    std::vector<YamlLine> out;
    TextLines lines(text);
    while (const std::optional<TextLine> line = lines.next()) {
        std::string_view content = line->text;
        const std::size_t indent = std::min(content.find_first_not_of(' '), content.size());
        if (indent < content.size() && content[indent] == '\t') {
            return Parsed<std::vector<YamlLine>>::failure(
                lineError(line->number, "a tab in the indentation"));
        }
        content = content.substr(indent);
        content = trimmed(content.substr(0, commentStart(content)));
        if (content.empty() || content == "---") {
            continue;
        }
        out.push_back({line->number, static_cast<int>(indent), content});
    }
    return Parsed<std::vector<YamlLine>>::success(std::move(out));
}

Parsed<YamlNode> parseYamlBlock(std::span<const YamlLine> lines) {
    return BlockParser(lines).run();
}

Parsed<YamlNode> parseYamlInline(std::string_view text, int line) {
    YamlNode node;
    if (std::string problem = FlowParser(text, line).whole(node); !problem.empty()) {
        return Parsed<YamlNode>::failure(lineError(line, problem));
    }
    return Parsed<YamlNode>::success(std::move(node));
}

}  // namespace

const YamlNode* YamlNode::find(std::string_view key) const {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == key) {
            return &items[k];
        }
    }
    return nullptr;
}

Parsed<YamlNode> parseYamlDocument(std::string_view text, std::span<const std::string_view> keep) {
    using Result = Parsed<YamlNode>;
    Parsed<std::vector<YamlLine>> lines = yamlLines(text);
    if (!lines) {
        return Result::failure(std::move(lines.error));
    }
    const std::vector<YamlLine>& all = *lines.value;
    YamlNode document;
    document.kind = YamlNode::Kind::Map;
    std::size_t k = 0;
    while (k < all.size()) {
        const YamlLine& head = all[k];
        std::string_view keyText;
        std::string_view valueText;
        if (head.indent != 0 || !splitKey(head.text, keyText, valueText)) {
            return Result::failure(lineError(head.number, "expected a top-level 'key:'"));
        }
        // The key's block: the indented lines below it, and a list at its own indentation.
        std::size_t end = k + 1;
        while (end < all.size() && (all[end].indent > 0 || isListItem(all[end].text))) {
            ++end;
        }
        const std::span<const YamlLine> block(all.data() + k + 1, end - k - 1);
        k = end;
        std::string key;
        if (std::string problem = scalarText(keyText, key); !problem.empty()) {
            return Result::failure(lineError(head.number, problem));
        }
        if (std::find(keep.begin(), keep.end(), key) == keep.end()) {
            continue;
        }
        Result value =
            valueText.empty() ? parseYamlBlock(block)
            : block.empty()
                ? parseYamlInline(valueText, head.number)
                : Result::failure(lineError(block.front().number, "unexpected indentation"));
        if (!value) {
            return value;
        }
        if (valueText.empty() && block.empty()) {
            value.value->line = head.number;
        }
        if (std::string problem = addEntry(document, std::move(key), std::move(*value.value));
            !problem.empty()) {
            return Result::failure(lineError(head.number, problem));
        }
    }
    return Result::success(std::move(document));
}

std::string yamlScalar(std::string_view text) {
    if (isPlainSafe(text)) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace oberin
