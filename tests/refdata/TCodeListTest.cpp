/*
 * Writes small code list files into a test folder, loads them through TCodeList and checks the
 * parsed records, the look-ups by number and rank, and the errors raised. The CodeList fixture
 * supplies the loading step, and parameterized fixtures derived from it run tables of file texts
 * against one test body each. Message boxes are collected in Boxes, so a test can tell a warning
 * that lets the program go on from a raised error. A failed load leaves the list empty, even when
 * it held records before.
 */
#include "TCodeList.h"

#include "HostileFiles.h"
#include "ReadableFile.h"
#include "RefDataTest.h"

#include <memory>

namespace {

// The fields are a hexadecimal record number, the count of sub-records, five decimal section
// codes, the name words up to a lone bar, and the description words up to a second lone bar.
const std::string GiveItem = "1F\t2\t0\t3\t2\t2\t2\tGive item | Gives an item |\n";

class CodeList : public RefDataTest {
  protected:
    // The constructor reads the file at once, so a bad text raises from inside Load and no list
    // comes back. A later Put under the same name changes what LoadFile reads next.
    std::unique_ptr<TCodeList> Load(const std::string& text) {
        return std::make_unique<TCodeList>(Put("CodeList.dat", text));
    }
};

TEST_F(CodeList, ReadsTheGiveItemRecord) {
    auto list = Load(GiveItem);
    ASSERT_EQ(list->Count(), 1u);
    const TCodeRecordType& type = list->Find(0x1F);
    EXPECT_EQ(type.Number, 0x1Fu);
    EXPECT_EQ(type.SubRecordCount, 2u);
    EXPECT_EQ(type.SubRecordTypes, (std::array<std::uint8_t, 5>{0, 3, 2, 2, 2}));
    // The name is "0x", the number in at least two upper-case digits and a blank, then each word
    // followed by one blank. The description starts with a blank and then follows the same rule,
    // hence the blanks at both ends.
    EXPECT_EQ(type.Name, "0x1F Give item ");
    EXPECT_EQ(type.Description, " Gives an item ");
    EXPECT_EQ(list->GetDescription(0x1F), " Gives an item ");
    EXPECT_EQ(list->GetSubRecordCount(0x1F), 2u);
    EXPECT_TRUE(Boxes.Shown.empty());
}

// Name labels the row in the test's own name; TypeName is what the loaded record's Name must be.
struct TRecordCase {
    const char* Name;
    std::string File;
    std::string TypeName;
    std::string Description;
};

// GoogleTest finds this overload by argument-dependent look-up and prints the row's label with it,
// instead of dumping the whole structure.
void PrintTo(const TRecordCase& row, std::ostream* out) {
    *out << row.Name;
}

class CodeListRecord : public CodeList, public testing::WithParamInterface<TRecordCase> {};

TEST_P(CodeListRecord, BuildsNameAndDescriptionFromTheWords) {
    auto list = Load(GetParam().File);
    ASSERT_GE(list->Count(), 1u);
    // Items counts from 1, so Get(1) is the first record of the file.
    const TCodeRecordType& first = *list->Items().Get(1);
    EXPECT_EQ(first.Name, GetParam().TypeName);
    EXPECT_EQ(first.Description, GetParam().Description);
}

// The longest word a load accepts; one byte more is a read error, as the row Word256Bytes shows.
const std::string Word255(255, 'w');

// Line breaks are plain white space between words, and runs of white space shrink to one blank. A
// bar closes a part only when it stands alone: in "a|b | |c |" the words are "a|b" and "|c". The
// number is padded to two digits but not cut, so 5 becomes 0x05 and 100 becomes 0x100.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeListRecord,
    testing::Values(
        TRecordCase{"ThreeDigitNumber", "100 1 1 2 2 2 2 Big | d |", "0x100 Big ", " d "},
        TRecordCase{"OneDigitNumberGetsTwo", "5 1 1 2 2 2 2 Small | d |", "0x05 Small ", " d "},
        TRecordCase{"EightDigitNumber", "FFFFFFFF 1 1 2 2 2 2 All | d |", "0xFFFFFFFF All ", " d "},
        TRecordCase{"LowerCaseHex", "1f 1 1 2 2 2 2 x | d |", "0x1F x ", " d "},
        TRecordCase{"NoWords", "7 1 1 2 2 2 2 | |", "0x07 ", " "},
        TRecordCase{"DescriptionOverSeveralLines",
                    "1F\t2\t0\t3\t2\t2\t2\tGive   item |\n  Gives\nan\t\titem\n|\n",
                    "0x1F Give item ", " Gives an item "},
        TRecordCase{"BarInsideAWordDoesNotClose", "7 1 1 2 2 2 2 a|b | |c |", "0x07 a|b ", " |c "},
        TRecordCase{"BlankSpaceBeforeAndAfter", "\n \t\n" + GiveItem + "\n\n  \n",
                    "0x1F Give item ", " Gives an item "},
        TRecordCase{"CrLfLineEnds", "1F\t2\t0\t3\t2\t2\t2\tGive item | Gives an item |\r\n\r\n",
                    "0x1F Give item ", " Gives an item "},
        TRecordCase{"Word255BytesKept", "7 1 1 2 2 2 2 n | " + Word255 + " |", "0x07 n ",
                    " " + Word255 + " "}),
    [](const testing::TestParamInfo<TRecordCase>& info) { return std::string(info.param.Name); });

struct TBadFileCase {
    const char* Name;
    std::string File;
};

void PrintTo(const TBadFileCase& row, std::ostream* out) {
    *out << row.Name;
}

class CodeListBadFile : public CodeList, public testing::WithParamInterface<TBadFileCase> {};

TEST_P(CodeListBadFile, RaisesAReadErrorAndHoldsNothing) {
    EXPECT_EQ(RAISED_MESSAGE(Load(GetParam().File)), "Error while reading Code List Data file.");

    // The same file is now read by a list that already holds a record. The old record must be gone
    // after the failure, so a caller cannot go on with stale types.
    auto list = Load(GiveItem);
    Put("CodeList.dat", GetParam().File);
    EXPECT_EQ(RAISED_MESSAGE(list->LoadFile()), "Error while reading Code List Data file.");
    EXPECT_EQ(list->Count(), 0u);
}

// Each of the seven numbers and both closing bars are required. In SixNumbers the word "Give"
// stands where the fifth code is due. SecondRecordCut has a good first record, and that one is
// dropped too.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeListBadFile,
    testing::Values(TBadFileCase{"Empty", ""}, TBadFileCase{"BlankSpaceOnly", " \n\t\r\n  \n"},
                    TBadFileCase{"SixNumbers", "1F 2 0 3 2 2 Give item | Gives |"},
                    TBadFileCase{"NumberNotHex", "G 2 0 3 2 2 2 Give | Gives |"},
                    TBadFileCase{"SecondRecordCut", GiveItem + "20 1 1"},
                    TBadFileCase{"NameNotClosed", "1F 2 0 3 2 2 2 Give item"},
                    TBadFileCase{"DescriptionNotClosed", "1F 2 0 3 2 2 2 Give | Gives an item\n"},
                    TBadFileCase{"Word256Bytes",
                                 "7 1 1 2 2 2 2 n | " + std::string(256, 'w') + " |"},
                    TBadFileCase{"LongWordAtTheEnd", "7 1 1 2 2 2 2 n " + std::string(5000, 'w')}),
    [](const testing::TestParamInfo<TBadFileCase>& info) { return std::string(info.param.Name); });

// Unlike a malformed file, an absent one does not raise: the constructor shows one warning and
// yields a usable, empty list.
TEST_F(CodeList, MissingFileWarnsAndLeavesTheListEmpty) {
    const std::string path = PathOf("CodeList.dat");
    TCodeList list(path);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Caption, "Open Code List");
    EXPECT_NE(Boxes.Shown[0].Text.find(path), std::string::npos) << Boxes.Shown[0].Text;
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Boxes.Shown[0].Buttons, TMsgButtons::OK);
    EXPECT_EQ(list.Count(), 0u);

    // FillNames replaces what the vector held, so the stale entry must vanish even when there is
    // nothing to put in its place.
    std::vector<std::string> names = {"stale"};
    std::array<std::uint32_t, TCodeList::MaxFilledTypes> numbers{};
    list.FillNames(names, numbers);
    EXPECT_TRUE(names.empty());
}

// The number is put into the message as a signed 32-bit value: 0x1F appears as #31 and 0xFFFFFFFF
// as #-1. Records with equal numbers all stay in the list, but a look-up stops at the first.
TEST_F(CodeList, FindYieldsTheFirstOfEqualNumbersAndNamesAnAbsentOneInSignedDecimal) {
    auto list = Load("20 1 1 2 2 2 2 First | a |\n20 3 9 9 9 2 2 Second | b |\n");
    EXPECT_EQ(list->Find(0x20).Name, "0x20 First ");
    EXPECT_EQ(list->GetSubRecordCount(0x20), 1u);
    EXPECT_EQ(RAISED_MESSAGE(list->Find(0x1F)), "Record Type not found : #31");
    EXPECT_EQ(RAISED_MESSAGE(list->GetDescription(0x1F)), "Record Type not found : #31");
    EXPECT_EQ(RAISED_MESSAGE(list->GetSubRecordType(0xFFFFFFFF, 1)), "Record Type not found : #-1");
}

struct TSubRecordCase {
    const char* Name;
    std::uint32_t Number;
    // Ranks count from 1; 0 and negative values are bad ranks.
    int Rank;
    std::uint32_t Code; // when Message is empty
    std::string Message;
};

void PrintTo(const TSubRecordCase& row, std::ostream* out) {
    *out << row.Name;
}

class CodeListSubRecord : public CodeList, public testing::WithParamInterface<TSubRecordCase> {};

TEST_P(CodeListSubRecord, HandsOutTheSectionCodeOrRaises) {
    // Record 0x30 mixes the special codes 1 and 2 with ordinary ones. Records 0x40 and 0x41 carry
    // counts that do not fit the five stored codes, to show that the count alone does not open a
    // sixth rank.
    auto list = Load(GiveItem + "30 5 1 2 9 255 4\tMixed | codes |\n"
                                "40 7 9 9 9 9 9\tCount above five | from the file |\n"
                                "41 -1 9 9 9 9 9\tNegative count | wraps |\n");
    const TSubRecordCase& row = GetParam();
    // An empty Message marks a row that must return Code; otherwise the call must raise exactly
    // that text.
    if (row.Message.empty())
        EXPECT_EQ(list->GetSubRecordType(row.Number, row.Rank), row.Code);
    else
        EXPECT_EQ(RAISED_MESSAGE(list->GetSubRecordType(row.Number, row.Rank)), row.Message);
}

const std::string BadRank = "Bad Rank while retrieving SubRecordType from CodeList.";
const std::string Unspecified = "Unspecified Type while retrieving SubRecordType from CodeList.";

// A rank must lie within the count and within the five stored codes. An accepted code is
// multiplied by 256, so 3 gives 0x300 and 255 gives 0xFF00, except that 1 gives 0x12345678 and 2
// raises. RankAboveCount hits a stored 2 in the third slot, yet the error is the bad rank, because
// the count of 2 is what decides.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeListSubRecord,
    testing::Values(TSubRecordCase{"ItemsSection", 0x1F, 1, 0x00000000, ""},
                    TSubRecordCase{"NpcSection", 0x1F, 2, 0x00000300, ""},
                    TSubRecordCase{"RankAboveCount", 0x1F, 3, 0, BadRank},
                    TSubRecordCase{"RankZero", 0x1F, 0, 0, BadRank},
                    TSubRecordCase{"RankNegative", 0x1F, -1, 0, BadRank},
                    TSubRecordCase{"Constant", 0x30, 1, 0x12345678, ""},
                    TSubRecordCase{"UnspecifiedCode", 0x30, 2, 0, Unspecified},
                    TSubRecordCase{"StatesSection", 0x30, 3, 0x00000900, ""},
                    TSubRecordCase{"CodeUsesAllEightBits", 0x30, 4, 0x0000FF00, ""},
                    TSubRecordCase{"LocationsSection", 0x30, 5, 0x00000400, ""},
                    TSubRecordCase{"FifthOfSevenIsStored", 0x40, 5, 0x00000900, ""},
                    TSubRecordCase{"SixthOfSevenIsNotStored", 0x40, 6, 0, BadRank},
                    TSubRecordCase{"SixthOfAWrappedCount", 0x41, 6, 0, BadRank}),
    [](const testing::TestParamInfo<TSubRecordCase>& info) {
        return std::string(info.param.Name);
    });

TEST_F(CodeList, FillNamesGivesNamesAndNumbersInFileOrder) {
    auto list =
        Load("20 1 1 2 2 2 2 First | a |\n5 1 1 2 2 2 2 Second | b |\n20 1 1 2 2 2 2 Third | c |");
    // Names and numbers run in parallel: the name at index i belongs to numbers[i]. Equal numbers
    // are not merged, and the last record loads without a line end.
    std::vector<std::string> names = {"stale"};
    std::array<std::uint32_t, TCodeList::MaxFilledTypes> numbers{};
    list->FillNames(names, numbers);
    EXPECT_EQ(names, (std::vector<std::string>{"0x20 First ", "0x05 Second ", "0x20 Third "}));
    EXPECT_EQ(numbers[0], 0x20u);
    EXPECT_EQ(numbers[1], 0x05u);
    EXPECT_EQ(numbers[2], 0x20u);
}

TEST_F(CodeList, FillNamesOffersTheFirstSeventyTypes) {
    std::string file;
    for (int number = 1; number <= 75; ++number) {
        char line[64];
        // The record number is written in hexadecimal and the word in decimal, so the 70th record
        // must read "0x46 Type70 ".
        std::snprintf(line, sizeof line, "%X 1 1 2 2 2 2 Type%d | d |\n", number, number);
        file += line;
    }
    auto list = Load(file);
    ASSERT_EQ(list->Count(), 75u);
    std::vector<std::string> names;
    std::array<std::uint32_t, TCodeList::MaxFilledTypes> numbers{};
    list->FillNames(names, numbers);
    // The list itself holds all 75; the limit applies when names are filled in. This has to be an
    // ASSERT because back() on an empty vector is undefined.
    ASSERT_EQ(names.size(), 70u);
    EXPECT_EQ(names.back(), "0x46 Type70 ");
    EXPECT_EQ(numbers.back(), 70u);
}

TEST_F(CodeList, ClearEmptiesTheList) {
    auto list = Load(GiveItem);
    // Clear drops the records in memory, and a look-up afterwards fails as it does for any absent
    // number.
    list->Clear();
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_EQ(RAISED_MESSAGE(list->Find(0x1F)), "Record Type not found : #31");
}

} // namespace

namespace {

// A good record, then one on a line longer than any reader takes, made of
// ordinary words.
std::string WithOverLongSecondLine() {
    // 14,000 words of five bytes make 70,000 bytes, more than the 65,536 a line may have. Every
    // word is far below the 255-byte word limit, so the line length is what stops the load.
    std::string words;
    while (words.size() < 70'000)
        words += "word ";
    return GiveItem + "20\t1\t1\t2\t2\t2\t2\tLong | " + words + "|\n";
}

class CodeListHostile : public CodeList, public testing::WithParamInterface<THostileCase> {};

} // namespace

// Refused at once with the reason, the list empty and the editor running on;
// a damaged file ends the load with the read error and the reason. The file
// is never written.
TEST_P(CodeListHostile, IsRefusedAtOnceAndNothingIsWritten) {
    const std::string path = PathOf("CodeList.dat");
    // The size passed is one byte above the 16 MiB limit, the smallest file that must be refused
    // for its size.
    ASSERT_TRUE(MakeHostile(GetParam().Kind, path, WithOverLongSecondLine(), 16 * 1024 * 1024 + 1));
    const TFileSnapshot before = TFileSnapshot::Of(path);
    {
        TNoWaiting atOnce;
        if (IsDamagedFile(GetParam().Kind)) {
            // The declaration is the statement under test: the constructor raises, so no list
            // exists afterwards to be checked for content.
            EXPECT_EQ(RAISED_MESSAGE(TCodeList list(path)),
                      GetParam().Kind == THostile::LongLine
                          ? "Error while reading Code List Data file. Line 2 is longer than 65536 "
                            "bytes."
                          : "Error while reading Code List Data file. It is larger than 16 MiB.");
            EXPECT_TRUE(Boxes.Shown.empty());
        } else {
            TCodeList list(path);
            EXPECT_EQ(list.Count(), 0u);
            ASSERT_EQ(Boxes.Shown.size(), 1u);
            EXPECT_EQ(Boxes.Shown[0].Text, "Could not find Code List Data File :\n" + path + "\n" +
                                               ReasonSentence(HostileReason(GetParam().Kind)));
            EXPECT_EQ(Boxes.Shown[0].Caption, "Open Code List");
        }
    }
    EXPECT_TRUE(TFileSnapshot::Of(path) == before);
    // One entry in the folder means that no temporary or backup file was left beside the original.
    EXPECT_EQ(Entries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, CodeListHostile, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<THostileCase>& info) {
                             return std::string(info.param.Name);
                         });
