#include "cli/language_texts.h"

#include <charconv>

#include "common/utf8.h"

namespace oberin::cli {

// The English language file of the skin, compiled in (generated from skin/lan/lan_en.xml).
std::string_view englishLanguageFile();

namespace {

// The text of one character reference without its '&' and ';' ("lt", "#233", "#xE9"), or
// nullopt for one the reader does not know.
std::optional<std::string> referenceText(std::string_view name) {
    constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"},
    };
    for (const auto& [entity, text] : kNamed) {
        if (name == entity) {
            return std::string(text);
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    unsigned long code = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        code > 0x10FFFF) {
        return std::nullopt;
    }
    return wideToUtf8(std::wstring(1, static_cast<wchar_t>(code)));
}

std::string resolveReferences(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t semicolon = text.find(';', i);
        if (text[i] == '&' && semicolon != std::string_view::npos) {
            if (const auto resolved = referenceText(text.substr(i + 1, semicolon - i - 1))) {
                out += *resolved;
                i = semicolon + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

LanguageTexts readLanguageTexts(std::string_view xml) {
    constexpr std::string_view kOpen = "<Text key=\"";
    constexpr std::string_view kClose = "</Text>";
    LanguageTexts texts;
    for (std::size_t at = xml.find(kOpen); at != std::string_view::npos; at = xml.find(kOpen, at)) {
        const std::size_t keyStart = at + kOpen.size();
        const std::size_t keyEnd = xml.find('"', keyStart);
        const std::size_t textStart =
            keyEnd == std::string_view::npos ? std::string_view::npos : xml.find('>', keyEnd);
        const std::size_t textEnd =
            textStart == std::string_view::npos ? textStart : xml.find(kClose, textStart);
        if (textEnd == std::string_view::npos) {
            break;
        }
        texts.emplace(resolveReferences(xml.substr(keyStart, keyEnd - keyStart)),
                      resolveReferences(xml.substr(textStart + 1, textEnd - textStart - 1)));
        at = textEnd + kClose.size();
    }
    return texts;
}

std::optional<std::string> englishText(std::string_view key) {
    static const LanguageTexts texts = readLanguageTexts(englishLanguageFile());
    const auto it = texts.find(key);
    if (it == texts.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string keyMessage(std::string_view languageKey) {
    std::string_view key = languageKey;
    if (key.starts_with("${") && key.ends_with('}')) {
        key = key.substr(2, key.size() - 3);
    }
    const auto text = englishText(key);
    return (text ? *text + " [" : std::string("[")) + std::string(key) + "]";
}

std::string englishOf(std::string_view keyedText) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = keyedText.find("${"); open != std::string_view::npos;
         open = keyedText.find("${", at)) {
        const std::size_t close = keyedText.find('}', open);
        if (close == std::string_view::npos) {
            break;
        }
        out += keyedText.substr(at, open - at);
        const auto text = englishText(keyedText.substr(open + 2, close - open - 2));
        out += text ? *text : std::string(keyedText.substr(open, close + 1 - open));
        at = close + 1;
    }
    out += keyedText.substr(at);
    return out;
}

}  // namespace oberin::cli
