// The quest-name codec: the five rules in their order, upper-casing that keeps
// multi-byte characters of a file name intact, and the assembly of a name
// from its parts.

#include "QuestNameCodec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TCheckCase {
    const char* Label;
    std::string Name;
    std::optional<std::string> Reason;
};

const std::vector<TCheckCase> CheckCases = {
    {"standard", "A0A00Y00", std::nullopt},
    {"seven characters", "A0A00Y0", "Bad Length."},
    {"nine characters", "A0A00Y000", "Bad Length."},
    {"empty", "", "Bad Length."},
    {"short word", "TEST", "Bad Length."},
    {"no zero at 2", "A1A00Y00", "No Zero at 2nd rank.A1A00Y00"},
    {"bad 5th char", "A0A02Y00", "5th char not valid."},
    {"bad PC status", "A0D00Y00", "Unknown PC Status Letter."},
    {"L is not a given letter", "A0A00L00", "Unknown Given Letter."},
    {"B is a given letter", "A0A00B00", std::nullopt},
    {"digit as given", "A0B1X900", std::nullopt},
    {"PC status 0 and 5th 1", "A0001Y00", std::nullopt},
    // Only the upper-cased name is standard: the check does not upper-case.
    {"lower-case given", "A0A00y00", "Unknown Given Letter."},
    {"positions 1 4 7 8 unchecked", "#0C9XB?!", std::nullopt},
    // Rules 3 and 4 both broken: rule 3 comes first. Rule 2 before both.
    {"5th char before PC status", "A0D02Y00", "5th char not valid."},
    {"zero before everything", "A1D02L00", "No Zero at 2nd rank.A1D02L00"},
    {"PC status before given", "A0D00L00", "Unknown PC Status Letter."},
    // UTF-8 names: eight bytes but seven characters, and eight characters in
    // nine bytes; neither is eight single-byte characters.
    {"multi-byte number, 8 bytes", "A0A00Y\xC3\xA9", "Bad Length."},
    {"multi-byte number, 9 bytes", "A0A00Y0\xC3\xA9", "Bad Length."},
    {"multi-byte guild, 8 bytes",
     "\xC3\x89"
     "A00Y00",
     "Bad Length."},
};

void PrintTo(const TCheckCase& c, std::ostream* os) {
    *os << '"' << c.Name << '"';
}

class QuestNameCheck : public testing::TestWithParam<TCheckCase> {};

TEST_P(QuestNameCheck, GivesTheFirstFailingRuleAndRaisesIt) {
    const TCheckCase& c = GetParam();
    EXPECT_EQ(QuestNameFault(c.Name), c.Reason);
    if (c.Reason) {
        try {
            CheckQuestName(c.Name);
            ADD_FAILURE() << "no EBadQuestName for " << c.Name;
        } catch (const EBadQuestName& e) {
            EXPECT_EQ(e.Message(), "EBadQuestName : " + *c.Reason);
        }
    } else {
        EXPECT_NO_THROW(CheckQuestName(c.Name));
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, QuestNameCheck, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<TCheckCase>& info) {
                             std::string name;
                             for (const char* p = info.param.Label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(QuestNameUpper, UpperCasesAsciiLettersAndKeepsOtherBytes) {
    struct TCase {
        std::string In, Out;
    };
    const std::vector<TCase> cases = {
        {"a0a00y00", "A0A00Y00"},
        {"test", "TEST"},
        {"A0$_9z?!", "A0$_9Z?!"},
        // e-acute and sharp s in UTF-8 stay byte for byte, the ASCII around
        // them is upper-cased.
        {"a0a00y\xC3\xA9", "A0A00Y\xC3\xA9"},
        {"stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E"},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(UpperQuestName(c.In), c.Out) << c.In;
}

TEST(QuestNameNumber, IsTwoDigitsAtPositions7And8) {
    EXPECT_TRUE(HasDigitQuestNumber("A0A00Y07"));
    EXPECT_TRUE(HasDigitQuestNumber("A0A00Y99"));
    EXPECT_FALSE(HasDigitQuestNumber("A0A00YX7"));
    EXPECT_FALSE(HasDigitQuestNumber("A0A00Y0?"));
    EXPECT_FALSE(HasDigitQuestNumber("A0A00Y0"));
    EXPECT_FALSE(HasDigitQuestNumber("A0A00Y007"));
}

TEST(QuestNameAssembly, FillsDefaultsAndMarksAnIncompleteNumber) {
    struct TCase {
        const char* Label;
        CQuestNameParts Parts;
        std::string Name;
    };
    const std::vector<TCase> cases = {
        {"defaults", {}, "A0A00Y00"},
        {"every part", {'_', 'C', '8', 'X', 'L', "42"}, "_0C8XL42"},
        {"empty lists take defaults", {'\0', '\0', '\0', '\0', '\0', "07"}, "A0A00Y07"},
        {"one empty list", {'S', '0', '\0', '1', '3', "10"}, "S0001310"},
        {"one digit", {'A', 'B', '2', '0', 'Y', "5"}, "A0B20Y??"},
        {"no digit", {'A', 'B', '2', '0', 'Y', ""}, "A0B20Y??"},
        {"three characters", {'A', 'B', '2', '0', 'Y', "123"}, "A0B20Y??"},
        // The number is taken as it stands when it has two characters.
        {"two characters that are not digits", {'A', 'A', '0', '0', 'Y', "_5"}, "A0A00Y_5"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AssembleQuestName(c.Parts), c.Name) << c.Label;
}

} // namespace
