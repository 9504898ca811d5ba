// The English texts the tool prints for message keys, read from the skin's English language
// file compiled into it.
#include "cli/language_texts.h"

#include <gtest/gtest.h>

#include "formats/profile_file.h"

namespace oberin::cli {
namespace {

TEST(LanguageTexts, ReadsEveryTextWithItsCharacterReferencesResolved) {
    const LanguageTexts texts = readLanguageTexts(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language name=\"en\">\n"
        "  <Text key=\"plain\">Notice</Text>\n"
        "  <Text key=\"marks\">&lt;a &amp; b&gt; &quot;c&quot; &apos;d&apos;</Text>\n"
        "  <Text key=\"numbers\">caf&#233; &#x4E2D;</Text>\n"
        "  <Text key=\"unknown\">&nbsp; &#xZZ; & alone</Text>\n"
        "  <Text key=\"empty\"></Text>\n"
        "  <Text key=\"cut\">never closed\n");
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.at("plain"), "Notice");
    EXPECT_EQ(texts.at("marks"), "<a & b> \"c\" 'd'");
    EXPECT_EQ(texts.at("numbers"), "caf\xC3\xA9 \xE4\xB8\xAD");
    EXPECT_EQ(texts.at("unknown"), "&nbsp; &#xZZ; & alone");
    EXPECT_EQ(texts.at("empty"), "");
}

// Every message a profile operation can give has its English text, and scripts find the key
// in brackets at the end.
TEST(LanguageTexts, EveryProfileMessageHasItsEnglishTextAndItsKey) {
    for (const ProfileResult r :
         {ProfileResult::OpenError, ProfileResult::LoadError, ProfileResult::SoftwareNotMatch,
          ProfileResult::SaveOk, ProfileResult::CreateError}) {
        const std::string_view key = profileMessageKey(r);
        SCOPED_TRACE(std::string(key));
        ASSERT_TRUE(key.starts_with("${") && key.ends_with("}"));
        const std::string bare(key.substr(2, key.size() - 3));
        const auto text = englishText(bare);
        ASSERT_TRUE(text.has_value());
        EXPECT_FALSE(text->empty());
        EXPECT_EQ(keyMessage(key), *text + " [" + bare + "]");
    }
    EXPECT_EQ(keyMessage("${profile_open_error}"),
              "The file could not be opened. [profile_open_error]");
    EXPECT_EQ(keyMessage("${no_such_key}"), "[no_such_key]");
}

}  // namespace
}  // namespace oberin::cli
