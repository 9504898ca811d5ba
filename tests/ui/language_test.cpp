/*
 * Checks the language files against the keys used by the skin layouts and the application sources.
 * It also covers how "${key}" markers and %d/%s placeholders are resolved, how retranslate
 * switches language, and how the skin loads layouts by index name and controls by class name. The
 * file checks read the real skin and source tree, so they fail when a used key has no text or the
 * two languages drift apart. test::LanguageScope switches the language for its scope, and the
 * later checks expect English again once it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <set>

#include "tests/support/gui_test_setup.h"
#include "ui/arrow_edit.h"
#include "ui/keyed_text.h"
#include "ui/language_keys.h"
#include "ui/language_manager.h"
#include "ui/skin.h"

namespace oberin::ui {
namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

// Parses a skin-relative language file into key-to-text pairs; an open or parse failure is
// reported but does not stop the test, which then sees whatever was parsed.
Texts languageFile(const QString& file) {
    QFile f(Skin::path(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    Texts texts;
    EXPECT_TRUE(LanguageManager::parse(f.readAll(), texts));
    return texts;
}

// Every "${key}" in the skin's layouts and in the application's sources.
std::set<std::string> keysInUse() {
    std::set<std::string> keys;
    // Captures the text between "${" and "}"; excluding quotes keeps a match from running past the
    // end of a string literal in source.
    const QRegularExpression pattern(QStringLiteral(R"(\$\{([^}"]+)\})"));
    auto collect = [&](const QString& text) {
        auto it = pattern.globalMatch(text);
        while (it.hasNext()) {
            keys.insert(it.next().captured(1).toStdString());
        }
    };
    // Every entry under the skin's xml folder and its subfolders is read; entries that cannot be
    // opened are skipped.
    QDirIterator layouts(Skin::path(QStringLiteral("xml")), QDirIterator::Subdirectories);
    while (layouts.hasNext()) {
        QFile f(layouts.next());
        if (f.open(QIODevice::ReadOnly)) {
            collect(QString::fromUtf8(f.readAll()));
        }
    }
    // The framework itself (ui/) only names keys in its examples.
    for (const char* dir : {"app", "dialogs", "model", "graph", "upgrade"}) {
        // Only .cpp and .h files in these folders below OBERIN_SOURCE_DIR are searched.
        QDirIterator sources(QStringLiteral(OBERIN_SOURCE_DIR "/") + QLatin1String(dir),
                             {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile f(sources.next());
            if (f.open(QIODevice::ReadOnly)) {
                collect(QString::fromUtf8(f.readAll()));
            }
        }
    }
    return keys;
}

TEST(LanguageFiles, EveryKeyInUseHasAnEnglishAndAChineseText) {
    const Texts en = languageFile(QStringLiteral("lan/lan_en.xml"));
    const Texts cn = languageFile(QStringLiteral("lan/lan_cn.xml"));
    const std::set<std::string> used = keysInUse();
    // The lower bound keeps a scan that found nothing, such as one on a wrong path, from passing
    // the loop vacuously.
    ASSERT_GT(used.size(), 100u);
    for (const std::string& key : used) {
        // A key that is present but has an empty text counts as missing.
        EXPECT_TRUE(en.count(key) && !en.at(key).empty()) << "English lacks " << key;
        EXPECT_TRUE(cn.count(key) && !cn.at(key).empty()) << "Chinese lacks " << key;
    }
}

TEST(LanguageFiles, BothLanguagesHaveTheSameKeysAndPlaceholders) {
    const Texts en = languageFile(QStringLiteral("lan/lan_en.xml"));
    const Texts cn = languageFile(QStringLiteral("lan/lan_cn.xml"));
    // Matches %d, %s and %%; the lists are compared in order, so both texts must use the same
    // placeholders in the same sequence.
    const QRegularExpression placeholder(QStringLiteral("%[ds%]"));
    auto placeholders = [&](const std::string& s) {
        QStringList out;
        auto it = placeholder.globalMatch(QString::fromStdString(s));
        while (it.hasNext()) {
            out << it.next().captured();
        }
        return out;
    };
    for (const auto& [key, text] : en) {
        ASSERT_TRUE(cn.count(key)) << "Chinese lacks " << key;
        // The code formats these texts; both languages must take the same arguments.
        EXPECT_EQ(placeholders(text), placeholders(cn.at(key))) << key;
    }
    // With the per-key check above, equal sizes make the two key sets identical.
    EXPECT_EQ(en.size(), cn.size());
}

TEST(LanguageKeys, ResolvesEveryKeyAndKeepsUnknownOnes) {
    const std::map<std::string, std::string, std::less<>> table = {{"tips", "Notice"},
                                                                   {"reverse phase", "Reversed"}};
    auto lookup = [&](std::string_view key) -> const std::string* {
        auto it = table.find(key);
        return it == table.end() ? nullptr : &it->second;
    };
    // Unknown keys stay as written, an unclosed marker is left untouched, and keys may contain
    // spaces, as "reverse phase" shows.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"${tips}", "Notice"},
        {"a ${tips} b ${tips}", "a Notice b Notice"},
        {"${reverse phase}", "Reversed"},
        {"${nope} ${tips}", "${nope} Notice"},
        {"open ${tips", "open ${tips"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveKeys(c.in, lookup), c.out) << c.in;
    }
    // keysIn lists only closed markers, in order; the unclosed "${d" yields nothing.
    EXPECT_EQ(keysIn("${a} x ${b c} ${d"), (std::vector<std::string>{"a", "b c"}));
}

TEST(KeyedText, FormatsPlaceholdersInOrderAndNeverPastTheArguments) {
    const struct {
        const char* text;
        QStringList args;
        const char* out;
    } cases[] = {
        {"${load_scene_tips1}", {"3", "Bass"}, "Load scene 3 \"Bass\" into the unit?"},
        {"${same_name_tips}",
         {"Bass", "7", "Bass"},
         "The name \"Bass\" is already used by scene 7 (\"Bass\"). Choose another name."},
        {"%d%% of %s", {"5", "10"}, "5% of 10"},
        {"%d and %s", {"1"}, "1 and %s"},
        {"%s %s", {"%s", "x"}, "%s x"},
        {"%x %", {"1"}, "%x %"},
        {"no placeholder", {"1"}, "no placeholder"},
    };
    // Arguments fill placeholders left to right and %% gives one %; a placeholder left without an
    // argument stays as written, an argument's own "%s" is not expanded again, %x and a lone %
    // stay, and surplus arguments are dropped.
    for (const auto& c : cases) {
        EXPECT_EQ(formatKeyed(QString::fromUtf8(c.text), c.args), QString::fromUtf8(c.out))
            << c.text;
    }
    // The key is resolved in the active language before formatting, so the argument lands in the
    // Chinese text.
    test::LanguageScope chinese(QStringLiteral("cn_zh"));
    EXPECT_EQ(formatKeyed(QStringLiteral("${load_scene_tips2}"), {QStringLiteral("4")}),
              QStringLiteral("场景 4 为空，仍要载入吗？"));
}

TEST(LanguageManager, UnknownLanguageKeepsTheCurrentTexts) {
    LanguageManager& lang = LanguageManager::instance();
    // select returns false for a language it has no texts for and keeps the current language; this
    // expects English to be current when the test starts.
    EXPECT_FALSE(lang.select(QStringLiteral("fr")));
    EXPECT_EQ(lang.current(), QStringLiteral("en"));
    EXPECT_EQ(lang.resolve(QStringLiteral("${confirm}")), QStringLiteral("OK"));
}

TEST(KeyedText, SwitchingLanguageReResolvesTextsInPlace) {
    std::unique_ptr<QWidget> msg(Skin::instance().load(QStringLiteral("XML_MSG")));
    ASSERT_NE(msg, nullptr);
    auto* confirm = msg->findChild<QPushButton*>(QStringLiteral("confirm_btn"));
    auto* text = msg->findChild<QWidget*>(QStringLiteral("MessageText"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("OK"));
    // Texts set through setKeyedText keep their key, so retranslate can resolve them again in
    // another language.
    setKeyedText(text, QStringLiteral("${device_plugout}"));
    auto edit = std::make_unique<UIArrowEdit>();
    setKeyedText(edit.get(), QStringLiteral("${off}"));
    auto typed = std::make_unique<UIArrowEdit>();
    setKeyedText(typed.get(), QStringLiteral("${off}"));
    typed->lineEdit()->setText(QStringLiteral("-12"));  // the user typed over it

    {
        test::LanguageScope chinese(QStringLiteral("cn_zh"));
        retranslate(msg.get());
        retranslate(edit.get());
        retranslate(typed.get());
        EXPECT_EQ(confirm->text(), QStringLiteral("确定"));
        EXPECT_EQ(shownText(text), QStringLiteral("DSP 设备已断开连接。"));
        EXPECT_EQ(edit->text(), QStringLiteral("关闭"));
        // An arrow edit whose text the user replaced keeps that text through retranslate.
        EXPECT_EQ(typed->text(), QStringLiteral("-12"));
    }
    // Once the scope ends the language is English again, and retranslating brings the English
    // texts back.
    retranslate(msg.get());
    EXPECT_EQ(confirm->text(), QStringLiteral("OK"));
}

TEST(KeyedText, ComboItemsAreResolvedAndHiddenRowsApplied) {
    std::unique_ptr<QWidget> panel(
        Skin::instance().load(QStringLiteral("xml/channel_settings.ui")));
    ASSERT_NE(panel, nullptr);
    auto* unit = panel->findChild<QComboBox*>(QStringLiteral("comb_ch_unit"));
    ASSERT_NE(unit, nullptr);
    // Combo items are resolved from their keys on load and again by retranslate.
    EXPECT_EQ(unit->itemText(2), QStringLiteral("inch"));
    test::LanguageScope chinese(QStringLiteral("cn_zh"));
    retranslate(panel.get());
    EXPECT_EQ(unit->itemText(2), QStringLiteral("英寸"));
}

TEST(KeyedText, PlaceholderTextsAreResolvedAndFollowTheLanguage) {
    std::unique_ptr<QWidget> dialog(Skin::instance().load(QStringLiteral("XML_UPDATE_FW")));
    ASSERT_NE(dialog, nullptr);
    const auto edits = dialog->findChildren<QLineEdit*>();
    // Takes the first line edit that has placeholder text, whichever that is.
    const auto withPlaceholder = std::find_if(
        edits.begin(), edits.end(), [](QLineEdit* e) { return !e->placeholderText().isEmpty(); });
    ASSERT_NE(withPlaceholder, edits.end());
    QLineEdit* edit = *withPlaceholder;
    const QString english = edit->placeholderText();
    // No "${" left shows the placeholder was resolved rather than shown as its key.
    EXPECT_FALSE(english.contains(QLatin1String("${"))) << english.toStdString();
    test::LanguageScope chinese(QStringLiteral("cn_zh"));
    retranslate(dialog.get());
    EXPECT_NE(edit->placeholderText(), english);
    EXPECT_FALSE(edit->placeholderText().contains(QLatin1String("${")));
}

TEST(Skin, IndexNamesTheLayoutsAndUnknownNamesBuildNothing) {
    Skin& skin = Skin::instance();
    for (const char* name : {"XML_MAIN", "XML_MSG", "XML_LOADING", "XML_LINK_SEL", "XML_ABOUT"}) {
        // fileOf maps an index name to its layout file; load accepts these names as well as paths
        // such as xml/channel_settings.ui.
        EXPECT_FALSE(skin.fileOf(QLatin1String(name)).isEmpty()) << name;
    }
    // An unknown index name builds nothing and yields null.
    EXPECT_EQ(skin.load(QStringLiteral("XML_NOT_THERE")), nullptr);
}

TEST(Skin, ControlsAreCreatedByClassNameIgnoringCase) {
    struct Marker : QWidget {
        using QWidget::QWidget;
    };
    // createWidget finds a registered control whatever the case of its class name, and gives the
    // new widget the name passed.
    SkinLoader::registerControl(QStringLiteral("TestMarker"),
                                [](QWidget* parent) { return new Marker(parent); });
    SkinLoader loader;
    std::unique_ptr<QWidget> w(
        loader.createWidget(QStringLiteral("testmarker"), nullptr, QStringLiteral("m")));
    ASSERT_NE(dynamic_cast<Marker*>(w.get()), nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("m"));
    std::unique_ptr<QWidget> edit(
        loader.createWidget(QStringLiteral("UIArrowEdit"), nullptr, QStringLiteral("e")));
    EXPECT_NE(qobject_cast<UIArrowEdit*>(edit.get()), nullptr);
}

}  // namespace
}  // namespace oberin::ui
