// lantern-qbn check: one line per quest file, the editor's verdict on it,
// sorted by path whatever the threads do, and the exit status.

#include "ToolTest.h"

#include <algorithm>
#include <functional>

using CheckCommand = TToolTest;

namespace {

const char* const SymbolTableWarning =
    "Warning: This file contains a Symbol Table as 11th section.\n"
    "Lantern does not edit it: it is kept unchanged when the quest is saved.\n";

// Writes the low width bytes of value, lowest first: 256 with width 4 becomes 00 01 00 00. The
// caller must keep offset + width within bytes.
void Poke(TBytes& bytes, std::size_t offset, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A quest whose record of a section has a value poked into it.
TBytes WithRecordValue(int section, std::size_t offset, std::uint32_t value, int width) {
    // Sections count from 1 and the vector from 0, so section 8 is Records[7]. The value goes into
    // its first record, and offset counts from the start of that record.
    TGeneratedQuest quest = OneOfEach();
    Poke(quest.Records[static_cast<std::size_t>(section - 1)][0], offset, value, width);
    return quest.Bytes();
}

// Here offset counts from the start of the file, so the value lands after the bytes have been laid
// out and nothing recomputes it.
TBytes WithHeaderValue(std::size_t offset, std::uint32_t value, int width) {
    TBytes bytes = OneOfEach().Bytes();
    Poke(bytes, offset, value, width);
    return bytes;
}

// Works on its own copy. size is meant to be below the current size; a larger one would append
// zeros.
TBytes Cut(TBytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// One file's content and the verdict expected for it. Name becomes part of the test's name, so it
// may hold only letters and digits.
struct TCheckCase {
    const char* Name;
    // A function, so that the quest is built when its test runs and not while the table is
    // initialized.
    std::function<TBytes()> Bytes;
    const char* Message; // after "PATH: "
};

// A row spoils one value in a quest that is otherwise OK, so the message can come from that value
// alone. Numbers in the messages differ in sign: the flag 255 is printed as 255, but null bytes of
// 0xFFFFFFFF as -1. The section 6 count sits at 16 + 2 * 5 = 26, as counts take two bytes and
// start at 16.
const TCheckCase CheckCases[] = {
    {"EmptyQuest", [] { return TGeneratedQuest().Bytes(); }, "OK"},
    {"OneRecordOfEachKind", [] { return OneOfEach().Bytes(); }, "OK"},
    {"SectionsStoredOutOfOrder",
     [] {
         TGeneratedQuest quest = OneOfEach();
         // Reversing the stored order must not change the verdict, so the tool may not rely on
         // where a section lies.
         std::reverse(quest.StoreOrder.begin(), quest.StoreOrder.end());
         return quest.Bytes();
     },
     "OK"},
    {"NonZeroLeadingByte", [] { return WithHeaderValue(3, 1, 1); },
     "EQBNUnexpected : Non-NULL byte in first 15 chars."},
    {"SymbolTableFlag2", [] { return WithHeaderValue(15, 2, 1); },
     "EQBNUnexpected : Bad Value for 11th section flag2"},
    {"SymbolTableFlag255", [] { return WithHeaderValue(15, 255, 1); },
     "EQBNUnexpected : Bad Value for 11th section flag255"},
    {"CountOfNullSection6", [] { return WithHeaderValue(16 + 2 * 5, 1, 2); },
     "EQBNUnexpected : Bad value for a null section size."},
    {"TenBytes", [] { return Cut(OneOfEach().Bytes(), 10); }, "EEndOfFile"},
    {"TwentyBytes", [] { return Cut(OneOfEach().Bytes(), 20); }, "EFileError"},
    {"ItemNullBytes1", [] { return WithRecordValue(1, 11, 1, 4); },
     "EQBNUnexpected : Null Bytes not null in ItemRecord: 1"},
    {"ItemNullBytesAllOnes", [] { return WithRecordValue(1, 11, 0xFFFFFFFF, 4); },
     "EQBNUnexpected : Null Bytes not null in ItemRecord: -1"},
    {"NPCNullBytes256", [] { return WithRecordValue(4, 12, 256, 4); },
     "EQBNUnexpected : Null Bytes not null in Char. Record: 256"},
    {"LocationGeneral3", [] { return WithRecordValue(5, 3, 3, 1); },
     "EQBNUnexpected : Unknown General field in Location Record: 3"},
    {"LengthNullLong2", [] { return WithRecordValue(7, 17, 7, 4); },
     "EQBNUnexpected : Null long 2 in LenRecord not null: 7"},
    {"MobUnknown1Is5", [] { return WithRecordValue(8, 4, 5, 2); },
     "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 5"},
};

// TToolTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class CheckOneFile : public TToolTest, public testing::WithParamInterface<TCheckCase> {};

} // namespace

TEST_P(CheckOneFile, PrintsTheEditorsVerdictAndExitsWithItsStatus) {
    const TCheckCase& c = GetParam();
    const std::string path = Put("QUEST.QBN", c.Bytes());
    const TToolRun run = RunTool({"check", path});
    // The whole output is compared, so an extra line fails the test too.
    EXPECT_EQ(run.Out, path + ": " + c.Message + "\n");
    // A bad verdict is still a result and belongs on standard output.
    EXPECT_EQ(run.Err, "");
    // The conversion to std::string compares the text; == on two const char pointers would compare
    // addresses.
    EXPECT_EQ(run.Status, std::string(c.Message) == "OK" ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckOneFile, testing::ValuesIn(CheckCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CheckCommand, ASymbolTableFileIsOKWithTheWarningOnStandardError) {
    TGeneratedQuest quest = OneOfEach();
    // Flag 1 is accepted with a warning, unlike the values 2 and 255 in the table above.
    quest.Flag = 1;
    quest.SymbolTable = {1, 2, 3};
    const std::string path = Put("SYMBOLS.QBN", quest.Bytes());
    const TToolRun run = RunTool({"check", path});
    EXPECT_EQ(run.Out, path + ": OK\n");
    // The warning has the path in front as well, so it can be matched to its file when several are
    // checked.
    EXPECT_EQ(run.Err, path + ": " + SymbolTableWarning);
    EXPECT_EQ(run.Status, 0);
}

TEST_F(CheckCommand, AMissingFileFailsWithTheOpeningError) {
    const std::string path = PathOf("NOWHERE.QBN");
    const TToolRun run = RunTool({"check", path});
    // A file that cannot be opened gets its line on standard output like the other verdicts.
    EXPECT_EQ(run.Out,
              path + ": EFileError : Cannot open \"" + path + "\": No such file or directory\n");
    EXPECT_EQ(run.Status, 1);
}

TEST_F(CheckCommand, AFolderIsSearchedRecursivelyAndReportedInPathOrder) {
    TGeneratedQuest symbols = OneOfEach(3);
    // The flag alone is set, with no table bytes, and that is enough for the warning.
    symbols.Flag = 1;
    Put("b.qbn", OneOfEach(1).Bytes());
    Put("a.QBN", WithHeaderValue(15, 2, 1));
    // The mixed case of .Qbn, like .QBN above, shows that the extension is matched without regard
    // to case.
    Put("sub/c.Qbn", symbols.Bytes());
    Put("sub/deeper/d.qbn", OneOfEach(2).Bytes());
    Put("sub/deeper/e.qbn", WithRecordValue(8, 4, 0, 2));
    // Three near misses that must be skipped: another extension, .qbn not at the end, and a name
    // that is qbn without a dot.
    Put("notes.txt", {1, 2, 3});
    Put("b.qbn.bak", {1, 2, 3});
    Put("qbn", {1, 2, 3});

    const std::string root = Folder.string();
    // The files were put in another order than the one expected here: b.qbn came before a.QBN.
    const std::string expected =
        PathOf("a.QBN") + ": EQBNUnexpected : Bad Value for 11th section flag2\n" + //
        PathOf("b.qbn") + ": OK\n" +                                                //
        PathOf("sub/c.Qbn") + ": OK\n" +                                            //
        PathOf("sub/deeper/d.qbn") + ": OK\n" +                                     //
        PathOf("sub/deeper/e.qbn") +
        ": EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 0\n";
    const TToolRun run = RunTool({"check", root});
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(run.Err, PathOf("sub/c.Qbn") + ": " + SymbolTableWarning);
    // Two bad files out of five are enough for status 1.
    EXPECT_EQ(run.Status, 1);
}

TEST_F(CheckCommand, FilesAndFoldersGivenTogetherAreMergedSortedAndListedOnce) {
    const std::string b = Put("q/b.qbn", OneOfEach().Bytes());
    const std::string a = Put("q/a.qbn", OneOfEach().Bytes());
    const std::string c = Put("c.qbn", OneOfEach().Bytes());
    // c is given twice, and b both by itself and through its folder q, yet three lines are
    // expected.
    const TToolRun run = RunTool({"check", c, PathOf("q"), b, c});
    // Sorting is by path and not by argument: c.qbn comes before q/a.qbn, and that before q/b.qbn.
    EXPECT_EQ(run.Out, c + ": OK\n" + a + ": OK\n" + b + ": OK\n");
    EXPECT_EQ(run.Status, 0);
}

TEST_F(CheckCommand, RelativePathsArePrintedAsGiven) {
    Put("quests/A0A00Y01.QBN", OneOfEach().Bytes());
    const TToolRun run = RunToolIn(Folder.string(), {"check", "quests"});
    // Joining through std::filesystem::path gives the separator of the platform. The folder the
    // tool ran in must not appear.
    EXPECT_EQ(run.Out, (std::filesystem::path("quests") / "A0A00Y01.QBN").string() + ": OK\n");
    EXPECT_EQ(run.Status, 0);
}

TEST_F(CheckCommand, TheOutputIsTheSameWhateverTheNumberOfThreads) {
    // Files of very different sizes finish out of order on many threads.
    std::mt19937 random(11);
    for (int i = 0; i < 120; ++i) {
        char name[32];
        // As 37 and 120 have no common factor, the numbers 0 to 119 come up once each, but out of
        // order. For i = 4 the name is set/e/028.qbn, since 148 % 120 = 28.
        std::snprintf(name, sizeof name, "set/%c/%03d.qbn", 'a' + i % 5, (i * 37) % 120);
        TBytes bytes = RandomQuest(random, i % 7 == 0 ? 65535 : 200, false, i % 7 == 0).Bytes();
        // Byte 15 is the symbol table flag and 9 is not a valid value. This hits i = 0, 9, ...
        // 117, which makes 14 bad files.
        if (i % 9 == 0)
            bytes[15] = 9;
        Put(name, bytes);
    }
    // The run on one thread is the reference for the others. It is checked by itself first, since
    // equal outputs could all be wrong.
    const TToolRun one = RunTool({"check", "-j", "1", PathOf("set")});
    ASSERT_EQ(one.Status, 1);
    std::vector<std::string> lines;
    // Takes just lines that end in a newline; a last line without one would be missing from the
    // count.
    for (std::size_t start = 0, end; (end = one.Out.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(one.Out.substr(start, end - start));
    EXPECT_EQ(lines.size(), 120u);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    // The 14 files with the bad flag are the ones that must not end in OK.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.ends_with(": OK"); }),
              120 - 14);

    // These runs use the long form of -j, so both spellings are exercised.
    for (const char* jobs : {"2", "7", "64"}) {
        const TToolRun many = RunTool({"check", "--jobs", jobs, PathOf("set")});
        EXPECT_EQ(many.Out, one.Out) << jobs << " threads";
        EXPECT_EQ(many.Status, 1);
    }
    EXPECT_EQ(RunTool({"check", PathOf("set")}).Out, one.Out) << "one thread per core";
}

TEST_F(CheckCommand, AFolderWithoutQuestsIsNotAFailure) {
    Put("readme.txt", {'x'});
    const TToolRun run = RunTool({"check", Folder.string()});
    EXPECT_EQ(run.Out, "");
    // The note goes to standard error, which leaves the output empty for a script that reads it.
    EXPECT_EQ(run.Err, "lantern-qbn: no quest files found\n");
    EXPECT_EQ(run.Status, 0);
}
