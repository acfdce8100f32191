// The string table: texts found as written or with their numbers as placeholders, numbers
// and markup kept as the game wrote them, English wherever the table has nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/Assets.h"
#include "engine/ui/Strings.h"

namespace {

using engine::Strings;

// Gives each test its own asset root holding a German table that parses and a French file that
// does not, then puts back the language and root, which outlive a single test.
struct TableFixture : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("snack-strings-" + std::to_string(::getpid()));
    // Read while the fixture is constructed, so it holds the root from before SetUp replaces it.
    std::string oldRoot = engine::Assets::Root();

    void SetUp() override {
        std::filesystem::create_directories(root / "strings");
        // The temporary stream closes at the end of the statement, so the whole table is on disk
        // before a test loads it.
        std::ofstream(root / "strings" / "de.json") << R"({
            "CLOSE": "SCHLIESSEN",
            "LV.{0}": "ST.{0}",
            "+ {0} / m": "+ {0} / Min.",
            "{0} of {1}": "{1}: {0}",
            "<color=green>GO</color> now": "<color=green>LOS</color> jetzt"
        })";
        std::ofstream(root / "strings" / "fr.json") << "{ not json";
        engine::Assets::SetRoot(root.string());
    }
    void TearDown() override {
        Strings::Use("en");
        engine::Assets::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
    }
};

TEST_F(TableFixture, TranslatesWordsAndKeepsNumbersAndMarkup) {
    ASSERT_TRUE(Strings::Use("de"));
    struct Case {
        const char* english;
        const char* shown;
    } cases[] = {
        {"CLOSE", "SCHLIESSEN"},
        {"LV.12", "ST.12"},
        {"+ 20.03K / m", "+ 20.03K / Min."},     // a money figure stays as formatted
        {"3 of 25", "25: 3"},                     // numbers may move, each to its own place
        {"<color=green>GO</color> now", "<color=green>LOS</color> jetzt"},
        {"01:15", "01:15"},                       // no words: the same in every language
        {"95/100", "95/100"},
        {"NOT IN THE TABLE", "NOT IN THE TABLE"}, // missing: English
    };
    // "3 of 25" matches the key "{0} of {1}" with 3 and 25 as its numbers; the German "{1}: {0}"
    // then puts them back as "25: 3".
    for (const Case& c : cases) EXPECT_EQ(Strings::Translate(c.english), c.shown) << c.english;
}

TEST_F(TableFixture, EnglishUnknownAndUnreadableTablesShowEnglish) {
    EXPECT_TRUE(Strings::Use("en"));
    EXPECT_EQ(Strings::Translate("CLOSE"), "CLOSE");
    // A language with no table file still counts as success and leaves English current, whereas a
    // file that exists but cannot be parsed returns false and is named in the error.
    EXPECT_TRUE(Strings::Use("xx"));
    EXPECT_EQ(Strings::Current(), "en");
    std::string error;
    EXPECT_FALSE(Strings::Use("fr", &error));
    EXPECT_NE(error.find("fr.json"), std::string::npos) << error;
    EXPECT_EQ(Strings::Current(), "en");
    EXPECT_EQ(Strings::Translate("CLOSE"), "CLOSE");
}

TEST(Strings, TemplatesAndLocales) {
    std::vector<std::string> numbers;
    // Placeholders are numbered from left to right; the K and the thousands comma belong to the
    // number, the leading x to the text.
    EXPECT_EQ(Strings::Template("x2 CLAIM 20.03K and 1,000", &numbers), "x{0} CLAIM {1} and {2}");
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "20.03K", "1,000"}));
    EXPECT_EQ(Strings::Template("2m 5s"), "{0}m {1}s");  // a unit letter is not a money suffix
    EXPECT_EQ(Strings::Template("CLOSE"), "");
    // Letters inside a markup tag do not count as words.
    EXPECT_FALSE(Strings::HasWords("<color=green>3</color>/25"));
    EXPECT_TRUE(Strings::HasWords("LV.3"));

    struct Locale {
        const char* system;
        const char* code;
    } locales[] = {{"de_DE.UTF-8", "de"}, {"pt_BR.UTF-8", "pt-BR"}, {"pt_PT", "pt-BR"}, {"es-MX", "es"},
                   {"fr", "fr"},          {"en_GB", "en"},          {"ja_JP.UTF-8", ""},  {"C", ""},
                   {"", ""}};
    // Both separators, "_" and "-", are accepted, and the region gives way to the table there is:
    // es-MX gets "es", pt_PT gets "pt-BR".
    for (const Locale& l : locales) EXPECT_EQ(Strings::MatchLocale(l.system), l.code) << l.system;
}

}  // namespace
