/*
 * Checks that keys of an INI file are found, read and rewritten as the tables below say, and that
 * number text is parsed strictly. Tests on the shared fixture put raw text at Path, or leave it
 * absent, act through a TIniFile, then look at the values returned, the exact bytes left on disk
 * and the number of entries in the folder. That count makes a stray temporary file or an unwanted
 * new file show up. The last part runs one read and one refused write over a table of hostile
 * kinds of file.
 */
#include "TIniFile.h"

#include "Exception.h"
#include "HostileFiles.h"
#include "TempFolder.h"
#include "TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class IniFile : public TempFolderTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because PathOf names a file in the folder it prepares. Path
        // is only a name here: no file exists until a test puts one.
        TempFolderTest::SetUp();
        Path = PathOf("Lantern.ini");
    }
    void TearDown() override {
        // Some tests take the folder's rights away; give them back to remove it.
        std::error_code ignored;
        // The overload with an error_code does not throw, so the base clean-up below still runs if
        // this fails. Adding the rights keeps the other mode bits.
        fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        TempFolderTest::TearDown();
    }

    void Put(const std::string& text) const { PutText("Lantern.ini", text); }
    std::string Content() const { return GetText(Path); }

    std::string Path;
};

} // namespace

TEST(IniInteger, TakesDecimalAndPrefixedHexadecimalIn32Bits) {
    struct Case {
        const char* Name;
        const char* Text;
        bool Valid;
        std::int32_t Value;
    };
    // Decimal text must fit a signed 32-bit number, while hexadecimal text may fill all 32 bits:
    // 0xFFFFFFFF is the bit pattern of -1, yet decimal 2147483648 is refused. The hexadecimal
    // limit is on the value, not the digit count: both 0x000000010 and 0x100000000 have nine
    // digits, and only the second is too large. The smallest value is written as a subtraction
    // because 2147483648 itself does not fit a 32-bit int.
    const Case cases[] = {
        {"zero", "0", true, 0},
        {"leading zeros", "007", true, 7},
        {"plus sign", "+7", true, 7},
        {"minus sign", "-7", true, -7},
        {"minus zero", "-0", true, 0},
        {"largest decimal", "2147483647", true, 2147483647},
        {"smallest decimal", "-2147483648", true, -2147483647 - 1},
        {"hex zero", "0x0", true, 0},
        {"hex upper prefix", "0X1f", true, 31},
        {"hex upper digits", "0xFF", true, 255},
        {"hex all bits", "0xFFFFFFFF", true, -1},
        {"hex padded", "0x000000010", true, 16},
        {"empty", "", false, 0},
        {"letters", "abc", false, 0},
        {"prefix alone", "0x", false, 0},
        {"sign alone", "-", false, 0},
        {"trailing letters", "1abc", false, 0},
        {"inner blank", "1 2", false, 0},
        {"leading blank", " 1", false, 0},
        {"bad hex digit", "0x1G", false, 0},
        {"hex digits without prefix", "1F", false, 0},
        {"other hex prefix", "$10", false, 0},
        {"decimal beyond 32 bits", "2147483648", false, 0},
        {"decimal below 32 bits", "-2147483649", false, 0},
        {"hex beyond 32 bits", "0x100000000", false, 0},
        {"huge", "99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so the second check can tell that refused text leaves the
        // output untouched.
        std::int32_t value = 12345;
        EXPECT_EQ(ParseIniInteger(c.Text, value), c.Valid) << c.Name;
        EXPECT_EQ(value, c.Valid ? c.Value : 12345) << c.Name;
    }
}

TEST_F(IniFile, FindsTheFirstKeyOfTheFirstSectionOfItsName) {
    // Section and key names match without regard to case or surrounding blanks, so "[  options ]"
    // and "  KEY  " answer to Options and Key. The search stays in the first section of that name:
    // Late stands only in the second one and so gives the default. A matching pair of quotes is
    // taken off and the blanks inside stay, while a lone quote is part of the value.
    Put("; top comment\n"
        "Key=before any section\n"
        "[Other]\n"
        "Key=other section\n"
        "[  options ]\n"
        ";Key=commented out\n"
        "# Key=commented out too\n"
        "  KEY  =  first value  \n"
        "Key=second value\n"
        "Quoted=\"  kept blanks  \"\n"
        "Single='x'\n"
        "Unmatched=\"x\n"
        "Empty=\n"
        "no equals sign\n"
        "[Options]\n"
        "Late=in a second section of the same name\n");
    TIniFile ini(Path);
    struct Case {
        const char* Section;
        const char* Key;
        const char* Expected;
    };
    // Empty expects "" and not "default": a key that is present with nothing after the equals sign
    // counts as found.
    const Case cases[] = {
        {"Options", "Key", "first value"}, {"OPTIONS", "key", "first value"},
        {"Other", "Key", "other section"}, {"Options", "Quoted", "  kept blanks  "},
        {"Options", "Single", "x"},        {"Options", "Unmatched", "\"x"},
        {"Options", "Empty", ""},          {"Options", "no equals sign", "default"},
        {"Options", "Late", "default"},    {"Missing", "Key", "default"},
        {"Options", "Missing", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "default"), c.Expected)
            << c.Section << "/" << c.Key;
}

TEST_F(IniFile, ReadsNumbersAndTruthWithTheirDefaults) {
    // ParseIniInteger refuses blanks, so Padded reads as 0 only because the value is trimmed
    // before it is parsed.
    Put("[Options]\nZero=0x0\nOne=1\nNegative=-3\nText=abc\nEmpty=\nPadded= 0 \n");
    TIniFile ini(Path);
    EXPECT_EQ(ini.ReadInteger("Options", "Zero", 9), 0);
    EXPECT_EQ(ini.ReadInteger("Options", "Negative", 9), -3);
    EXPECT_EQ(ini.ReadInteger("Options", "Text", 9), 9);
    EXPECT_EQ(ini.ReadInteger("Options", "Missing", 9), 9);
    EXPECT_FALSE(ini.ReadBool("Options", "Zero", true));
    EXPECT_FALSE(ini.ReadBool("Options", "Padded", true));
    EXPECT_TRUE(ini.ReadBool("Options", "One", false));
    // Any number other than zero is true, so -3 counts as well as 1.
    EXPECT_TRUE(ini.ReadBool("Options", "Negative", false));
    // Text is asked for with both defaults, since one alone could not tell the default from a
    // fixed answer for unreadable text.
    EXPECT_TRUE(ini.ReadBool("Options", "Text", true));
    EXPECT_FALSE(ini.ReadBool("Options", "Text", false));
    EXPECT_TRUE(ini.ReadBool("Options", "Empty", true));
    EXPECT_TRUE(ini.ReadBool("Options", "Missing", true));
}

TEST_F(IniFile, AFileThatCannotBeReadGivesDefaultsAndIsNotCreated) {
    fs::create_directory(Folder / "Folder.ini");
    // The first path does not exist, the second is a directory; neither may throw on reading.
    for (const fs::path& path : {fs::path(Path), Folder / "Folder.ini"}) {
        TIniFile ini(path.string());
        EXPECT_EQ(ini.ReadString("Options", "Key", "default"), "default") << path;
        EXPECT_TRUE(ini.ReadBool("Options", "Key", true)) << path;
        EXPECT_FALSE(ini.ReadBool("Options", "Key", false)) << path;
    }
    // The one entry is the directory made above.
    EXPECT_EQ(Entries(), 1u);
    EXPECT_FALSE(fs::exists(Path));
}

TEST_F(IniFile, WritingChangesOneLineAndKeepsTheRest) {
    struct Case {
        const char* Name;
        const char* Before; // null: no file
        const char* After;
    };
    // A replaced line is written afresh as Auto=1, losing its old indentation and blanks. A new
    // key goes right after the last key of its section, so comments and blank lines ahead of the
    // next header stay with that header. A new section gets one blank line before it, unless the
    // file is empty or already ends with one. A missing final line end is supplied only when
    // something has to follow that line.
    const Case cases[] = {
        {"no file", nullptr, "[Options]\nAuto=1\n"},
        {"empty file", "", "[Options]\nAuto=1\n"},
        {"key replaced in place",
         "; settings\n[Window]\nLeft=3\n\n[Options]\nAuto=0\nOther=x\n\n[Last]\nA=b\n",
         "; settings\n[Window]\nLeft=3\n\n[Options]\nAuto=1\nOther=x\n\n[Last]\nA=b\n"},
        {"names matched without case", "[OPTIONS]\n  auto = 0 \n", "[OPTIONS]\nAuto=1\n"},
        {"only the first key of the name", "[Options]\nAuto=0\nAuto=0\n",
         "[Options]\nAuto=1\nAuto=0\n"},
        {"key added after the section's last key",
         "[Options]\nOther=x\n; about the next section\n\n[Next]\nA=b\n",
         "[Options]\nOther=x\nAuto=1\n; about the next section\n\n[Next]\nA=b\n"},
        {"key added under a bare header", "[Options]\n[Next]\nA=b\n",
         "[Options]\nAuto=1\n[Next]\nA=b\n"},
        {"commented key left alone", "[Options]\n;Auto=0\n", "[Options]\nAuto=1\n;Auto=0\n"},
        {"key of another section left alone", "[Other]\nAuto=0\n",
         "[Other]\nAuto=0\n\n[Options]\nAuto=1\n"},
        {"section appended after a blank line", "[Other]\nA=b\n\n",
         "[Other]\nA=b\n\n[Options]\nAuto=1\n"},
        {"last line without terminator", "[Other]\nA=b", "[Other]\nA=b\n\n[Options]\nAuto=1\n"},
        {"header without terminator", "[Options]", "[Options]\nAuto=1\n"},
        {"replaced key without terminator", "[Options]\nAuto=0", "[Options]\nAuto=1"},
        {"line endings of the file kept", "[Other]\r\nA=b\r\n[Options]\r\nAuto=0\r\n",
         "[Other]\r\nA=b\r\n[Options]\r\nAuto=1\r\n"},
        {"new lines take the file's ending", "[Other]\r\nA=b\r\n",
         "[Other]\r\nA=b\r\n\r\n[Options]\r\nAuto=1\r\n"},
        // Read before the write as after it: the header, unclosed as it is.
        {"a last line cut off after its CR", "[Other]\nA=b\n[Options\r",
         "[Other]\nA=b\n[Options\r\nAuto=1\n"},
    };
    for (const Case& c : cases) {
        // Clears the previous row's file, so that the row with a null Before really starts without
        // one. Removing a file that is not there is no error.
        fs::remove(Path);
        // Only null skips this: the empty string still creates a file of zero bytes.
        if (c.Before)
            Put(c.Before);
        // A new object for each row, so nothing read for an earlier row can carry over.
        TIniFile(Path).WriteString("Options", "Auto", "1");
        EXPECT_EQ(Content(), c.After) << c.Name;
        EXPECT_EQ(Entries(), 1u) << c.Name;
    }
}

TEST_F(IniFile, WritesTruthAsOneOrZero) {
    TIniFile ini(Path);
    ini.WriteBool("Options", "Auto", false);
    EXPECT_EQ(Content(), "[Options]\nAuto=0\n");
    // The same object writes again and must replace the line it added itself, not add a second
    // one.
    ini.WriteBool("Options", "Auto", true);
    EXPECT_EQ(Content(), "[Options]\nAuto=1\n");
}

TEST_F(IniFile, AFailedWriteNamesTheFileAndLeavesNothingBehind) {
    struct Case {
        const char* Name;
        std::string Path;
    };
    fs::create_directory(Folder / "Folder.ini");
    const Case cases[] = {
        {"path is a folder", (Folder / "Folder.ini").string()},
        {"folder missing", (Folder / "missing" / "Lantern.ini").string()},
    };
    for (const Case& c : cases) {
        try {
            TIniFile(c.Path).WriteString("Options", "Auto", "1");
            // Records the failure without leaving the test, so the folder checks below still run
            // for this row.
            ADD_FAILURE() << c.Name << ": no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.Path), std::string::npos) << c.Name << ": " << e.Message();
        }
        // Only Folder.ini may be there: the write neither creates the missing folder nor leaves a
        // partial file.
        EXPECT_EQ(Entries(), 1u) << c.Name;
        EXPECT_TRUE(fs::is_directory(Folder / "Folder.ini")) << c.Name;
    }
}

// Root may write any file, so the check runs as an unprivileged user, in a
// folder that user may write, on a read-only file that user does not own.
TEST_F(IniFile, AReadOnlyFileIsNotReplaced) {
    Put("[Options]\nAuto=0\n");
    // Given without an option, these rights replace the old ones, so not even the owner keeps a
    // write bit.
    fs::permissions(Path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // In a folder open to all, a new file could be moved over the old one whatever the old one's
    // mode, so the refusal has to come from the file's own rights.
    OpenToEveryone(Folder);
    const std::string said = AsUnprivilegedUser(
        [&] { return OutcomeOf([&] { TIniFile(Path).WriteString("Options", "Auto", "1"); }); });
    EXPECT_NE(said.find(Path), std::string::npos) << said;
    EXPECT_EQ(Content(), "[Options]\nAuto=0\n");
    EXPECT_EQ(Entries(), 1u);
}

namespace {

// IniFile is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class IniFileHostile : public IniFile, public testing::WithParamInterface<THostileCase> {};

// A key the file holds, then a line longer than any reader takes.
const std::string OverLongLine = "[Options]\nAutoSaveChanges=0\n" + std::string(70'000, 'x') + "\n";

} // namespace

// What is no regular file, or is damaged, reads at once as defaults without a
// word, and a write refuses it with the reason: never replaced by a file.
TEST_P(IniFileHostile, ReadsAsDefaultsAtOnceAndIsNeverWrittenOver) {
    // The size is one byte above the 1 MiB named in the reason below.
    ASSERT_TRUE(MakeHostile(GetParam().Kind, Path, OverLongLine, 1024 * 1024 + 1));
    // Taken before any TIniFile touches the path, to compare with after the refused write.
    const TFileSnapshot before = TFileSnapshot::Of(Path);
    TNoWaiting atOnce;
    TIniFile ini(Path);
    // OverLongLine holds AutoSaveChanges=0 ahead of its long line, so getting true shows that the
    // whole file is set aside, not just the part from the damage on.
    EXPECT_TRUE(ini.ReadBool("Options", "AutoSaveChanges", true));
    EXPECT_EQ(ini.ReadString("Options", "AutoSaveChanges", "default"), "default");

    // Two kinds have limits of this format and so their own wording. The long line is the third,
    // after the header and the key, and its 70,000 bytes exceed 65,536.
    std::string reason = HostileReason(GetParam().Kind);
    if (GetParam().Kind == THostile::LongLine)
        reason = "line 3 is longer than 65536 bytes";
    if (GetParam().Kind == THostile::Huge)
        reason = "it is larger than 1 MiB";
    EXPECT_EQ(OutcomeOf([&] { ini.WriteBool("Options", "AutoSaveChanges", false); }),
              "Cannot write " + Path + ": " + reason);
    EXPECT_TRUE(TFileSnapshot::Of(Path) == before);
    EXPECT_EQ(Entries(), 1u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Table, IniFileHostile, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<THostileCase>& info) {
                             // gtest builds the test's name from this, so each Name must be unique
                             // and free of blanks and punctuation.
                             return std::string(info.param.Name);
                         });
