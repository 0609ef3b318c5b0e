// The quick reading of import documents: for a document in the form export
// writes it builds the same quest as the general reading; for anything else,
// and above all for every document the general reading refuses, it gives
// nothing, so that the refusal and its message come from the general reading.

#include "CQBNFile.h"
#include "JsonDocument.h"
#include "QuestJson.h"
#include "QuestJsonQuick.h"
#include "RandomQuest.h"
#include "TToolMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

// The two-space indent, the space after each colon and the final newline are what the patterns in
// Variants match, so a change of layout here would leave them without a match.
std::string ExportOf(const TBytes& bytes) {
    TMessageCollector quiet;
    const CQBNFile quest(bytes, nullptr, quiet);
    return ExportQuest(quest, "A0C00Y01").dump(2) + "\n";
}

// What the general reading makes of a document: the quest's name and bytes,
// or nothing when it refuses it.
using TMade = std::pair<std::string, TBytes>;
// Only an Exception counts as a refusal. Anything else that is thrown escapes and fails the test.
std::optional<TMade> GeneralBytes(const std::string& text) {
    try {
        TImportedQuest imported = ImportQuest(ReadQuestJson(text));
        return TMade{imported.Name, imported.Quest->Bytes()};
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// A refusal here is an empty result, not an exception. Nothing is caught, so a quick reading that
// throws fails the test.
std::optional<TMade> QuickBytes(const std::string& text) {
    std::optional<TImportedQuest> quick = ImportQuestQuickly(text);
    if (!quick)
        return std::nullopt;
    return TMade{quick->Name, quick->Quest->Bytes()};
}

// The quick reading of the text handed over in pieces of at most piece bytes;
// with piece 0, pieces that end just after each key, before its colon.
std::optional<TMade> QuickBytesInPieces(const std::string& text, std::size_t piece) {
    // The position outlives the single calls of the lambda, which together hand over the text once
    // from start to end.
    std::size_t at = 0;
    const TReadPiece read = [&](char* buffer, std::size_t size) {
        // For {"Index": 1} with piece 0 the closing quote is at 7, so end is 8: the first piece is
        // {"Index" and the next begins with the colon. When no key is left, find gives npos and
        // adding 1 wraps it to 0, which the checks below test for.
        std::size_t end = piece ? at + piece : text.find("\":", at) + 1;
        if (end == 0 || end == at)
            end = text.find("\":", at + 1) + 1;
        if (end == 0)
            end = text.size();
        // A piece is also limited by the reader's buffer and by what is left of the text. At the
        // end this gives 0, which tells the reader that there is no more.
        const std::size_t n = std::min({size, end - at, text.size() - at});
        std::copy_n(text.data() + at, n, buffer);
        at += n;
        return n;
    };
    std::optional<TImportedQuest> quick = ImportQuestQuickly(read);
    if (!quick)
        return std::nullopt;
    return TMade{quick->Name, quick->Quest->Bytes()};
}

// Changes the first match only, so that one field of one record differs. By may use $1, $2 and so
// on for the groups of the pattern. Without a match the text comes back unchanged.
std::string FirstReplaced(const std::string& text, const std::string& pattern,
                          const std::string& by) {
    return std::regex_replace(text, std::regex(pattern), by,
                              std::regex_constants::format_first_only);
}

struct TVariant {
    const char* Name;
    const char* Pattern;
    const char* By;
    bool Quick; // whether the quick reading takes it
};

// False says only that the quick reading gives nothing. It does not claim that the general reading
// refuses the document too, and the test does not ask it. A new entry that the quick reading takes
// must build the same quest in both.
const TVariant Variants[] = {
    {"AsExported", "^", "", true},
    {"FieldsInAnotherOrder", "\"Index\": ([0-9]+),\n(\\s*)\"Type\": ([0-9]+)",
     "\"Type\": $3,\n$2\"Index\": $1", true},
    {"EscapedName", "\"Name\": \"A0C00Y01\"", "\"Name\": \"A0C\\u0030\\u00300Y01\"", true},
    {"MinusZero", "\"Index\": [0-9]+", "\"Index\": -0", false},
    {"Negative", "\"Index\": [0-9]+", "\"Index\": -1", false},
    {"WholeAsFraction", "\"Index\": [0-9]+", "\"Index\": 1.0", false},
    {"WholeWithExponent", "\"Index\": [0-9]+", "\"Index\": 1e1", false},
    {"TooLargeForAnyNumber", "\"Index\": [0-9]+", "\"Index\": 1e400", false},
    {"BeyondSixtyFourBits", "\"Index\": [0-9]+", "\"Index\": 18446744073709551616", false},
    {"BeyondTheWidth", "\"Index\": [0-9]+", "\"Index\": 65536", false},
    {"AText", "\"Index\": [0-9]+", "\"Index\": \"1\"", false},
    {"FieldTwice", "\"Index\": ([0-9]+)", "\"Index\": $1, \"Index\": $1", false},
    {"UnknownField", "\"Index\": ([0-9]+)", "\"Index\": $1, \"Indx\": 1", false},
    {"MissingField", "\"Index\": [0-9]+,", "", false},
    {"TopLevelTwice", "\"Version\": 1,", "\"Version\": 1, \"Version\": 1,", false},
    {"OtherVersion", "\"Version\": 1", "\"Version\": 2", false},
    {"NameWithAControlCharacter", "\"Name\": \"A0C00Y01\"", "\"Name\": \"A0\\u0001\"", false},
    {"NameNotASCII", "\"Name\": \"A0C00Y01\"", "\"Name\": \"A0\\u00e9\"", false},
    {"NameNotText", "\"Name\": \"A0C00Y01\"", "\"Name\": 7", false},
    {"SymbolTableWithoutFlag", "\"SymbolTableFlag\": 0,",
     "\"SymbolTableFlag\": 0, \"SymbolTable\": \"00\",", false},
    {"FlagWithoutSymbolTable", "\"SymbolTableFlag\": 0", "\"SymbolTableFlag\": 1", false},
    {"FourSubRecords", "\\{[^{}]*\"Extra\": [0-9]+\\s*\\},", "", false},
    {"NestedDeeper", "\"Flags\": \\[", "\"Flags\": [[[[", false},
    {"TrailingText", "\n$", "\nx", false},
    {"CutShort", "\\}\\s*$", "", false},
    // The quick reading's own scanning of the text.
    {"NameWithAMinusAndEscapes", "\"Name\": \"A0C00Y01\"", "\"Name\": \"A0-\\/\\\"\\\\\\u007e\"",
     true},
    {"EscapedKey", "\"Index\":", "\"\\u0049nde\\u0078\":", true},
    {"SpacesTabsAndReturns", "\n", "\r\n \t", true},
    {"LeadingZero", "\"Index\": [0-9]+", "\"Index\": 01", false},
    {"ByteOrderMark", "^", "\xEF\xBB\xBF", false},
    {"NameWithARawTab", "\"Name\": \"A0C00Y01\"", "\"Name\": \"A0\tC\"", false},
    {"NameWithANewLineEscape", "\"Name\": \"A0C00Y01\"", "\"Name\": \"A0\\n\"", false},
    {"NameCutInAnEscape", "\"Name\": \"A0C00Y01\"", "\"Name\": \"A0\\u00\"", false},
    {"TrailingComma", "(\"Extra\": [0-9]+)", "$1,", false},
    {"NullForANumber", "\"Index\": [0-9]+", "\"Index\": null", false},
    {"TwoDocuments", "\n$", "\n{}\n", false},
};

class QuickImport : public testing::TestWithParam<TVariant> {};

} // namespace

// Checks three things: whether the quick reading takes the text, that cutting the text into pieces
// changes nothing, and that a quest taken quickly equals the general one.
TEST_P(QuickImport, TakesOnlyWhatTheGeneralReadingBuildsAlike) {
    const TVariant& variant = GetParam();
    // The fixed seed gives each variant the same quest to start from. It is not scrambled, so its
    // flag is 0, as the symbol table patterns expect.
    std::mt19937 random(11);
    const std::string exported = ExportOf(RandomQuest(random, 2000, false).Bytes());
    const std::string text = FirstReplaced(exported, variant.Pattern, variant.By);
    // A pattern that no longer matches would test the plain export under another name. Patterns
    // that begin with ^ are exempt, because AsExported leaves the text as it is on purpose.
    ASSERT_TRUE(variant.Pattern[0] == '^' || text != exported) << "the variant changed nothing";
    const std::optional<TMade> quick = QuickBytes(text);
    EXPECT_EQ(quick.has_value(), variant.Quick);
    // Read in pieces, every token and escape is cut somewhere.
    for (std::size_t piece : {0, 1, 3, 4093})
        EXPECT_EQ(QuickBytesInPieces(text, piece), quick) << "in pieces of " << piece;
    if (quick) {
        const std::optional<TMade> general = GeneralBytes(text);
        ASSERT_TRUE(general.has_value()) << "taken quickly, refused in general";
        EXPECT_EQ(*quick, *general);
    }
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Documents, QuickImport, testing::ValuesIn(Variants),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(QuickImportOfExports, BuildsTheQuestOfEveryRandomExport) {
    std::mt19937 random(5);
    for (int n = 0; n < 60; ++n) {
        // The size repeats every third quest and the scrambling every second, so all four
        // combinations occur: quest 0 is large and plain, 1 small and scrambled, 2 small and
        // plain, 3 large and scrambled.
        const TBytes bytes = RandomQuest(random, n % 3 == 0 ? 65535 : 3000, n % 2 == 1).Bytes();
        const std::string text = ExportOf(bytes);
        const std::optional<TMade> quick = QuickBytes(text);
        ASSERT_TRUE(quick.has_value()) << "quest " << n;
        // The value call throws if the general reading refuses the text, which fails the test as
        // well.
        EXPECT_EQ(*quick, GeneralBytes(text).value()) << "quest " << n;
    }
}
