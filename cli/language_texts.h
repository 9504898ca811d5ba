#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace oberin::cli {

// The texts of a language file of the skin: every <Text key="...">text</Text>, with the XML
// character references (&lt; &amp; &#233; ...) resolved. Anything else in the file is skipped.
using LanguageTexts = std::map<std::string, std::string, std::less<>>;
LanguageTexts readLanguageTexts(std::string_view xml);

// The English text of a key such as "profile_open_error", from the skin's English language
// file compiled into the tool; nullopt for a key it does not hold.
std::optional<std::string> englishText(std::string_view key);

// What the tool prints for a message key written as the skin writes it ("${key}"): its English
// text with the bare key in brackets for scripts, "The file could not be opened.
// [profile_open_error]"; the bracketed key alone when there is no English text.
std::string keyMessage(std::string_view languageKey);

// A text that mixes keys with literal text ("CH2 · ${front_right_tweeter}") in English: each
// "${key}" with English text is replaced by it, any other is left as written.
std::string englishOf(std::string_view keyedText);

}  // namespace oberin::cli
