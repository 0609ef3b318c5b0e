/*
 * Tests how COptions loads and saves its single AutoSaveChanges setting in an INI file. Each test
 * works in its own temporary folder, writes the file as text, lets the constructor or Load read
 * it, and compares the exact text after Save. The setting is on unless the file clearly says zero,
 * and saving must leave everything else in the file alone.
 */
#include "COptions.h"

#include "Exception.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class Options : public TempFolderTest {
  protected:
    std::string IniPath() const { return PathOf("Lantern.ini"); }
    // This name hides the base class's PutText, so the call has to be qualified to reach the
    // version that takes a file name.
    void PutText(const std::string& text) const { TempFolderTest::PutText("Lantern.ini", text); }
    std::string Text() const { return GetText(IniPath()); }
};

// Runs in a folder for its lifetime, so the relative default file name is
// tried there.
class TWorkingFolder {
  public:
    // The previous folder is stored before the change. The working folder belongs to the whole
    // process, so tests that run later would be affected if the destructor did not restore it.
    explicit TWorkingFolder(const std::filesystem::path& folder)
        : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~TWorkingFolder() { std::filesystem::current_path(FPrevious); }
    // A copy would restore the folder a second time, at the end of its own life.
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

  private:
    std::filesystem::path FPrevious;
};

TEST_F(Options, AMissingFileGivesOnAndIsCreatedOnlyBySave) {
    // Constructing and loading with no file must neither raise nor create one; the folder stays
    // empty until Save.
    COptions options(IniPath());
    EXPECT_TRUE(options.AutoSaveChanges);
    options.Load();
    EXPECT_TRUE(options.AutoSaveChanges);
    EXPECT_EQ(Entries(), 0u);

    options.Save();
    EXPECT_EQ(Text(), "[Options]\nAutoSaveChanges=1\n");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Options, ReadsTheValueAsANumberOnUnlessZero) {
    struct Case {
        const char* Name;
        const char* File;
        bool Expected;
    };
    // The value turns the option off only when all of it reads as a zero, in decimal or hex, with
    // blanks around it ignored. "0abc" is not a number as a whole and so counts as on, as do an
    // empty value and "false". Section and key names match in any case.
    const Case cases[] = {
        {"zero", "[Options]\nAutoSaveChanges=0\n", false},
        {"hex zero", "[Options]\nAutoSaveChanges=0x0\n", false},
        {"hex zero, upper prefix", "[Options]\nAutoSaveChanges=0X00\n", false},
        {"zero with blanks", "[Options]\nAutoSaveChanges = 0 \n", false},
        {"names in other case", "[options]\nautosavechanges=0\n", false},
        {"one", "[Options]\nAutoSaveChanges=1\n", true},
        {"other number", "[Options]\nAutoSaveChanges=-5\n", true},
        {"hex non-zero", "[Options]\nAutoSaveChanges=0x10\n", true},
        {"not a number", "[Options]\nAutoSaveChanges=abc\n", true},
        {"empty", "[Options]\nAutoSaveChanges=\n", true},
        {"number then text", "[Options]\nAutoSaveChanges=0abc\n", true},
        {"word for off", "[Options]\nAutoSaveChanges=false\n", true},
        {"key missing", "[Options]\nOther=0\n", true},
        {"key in another section", "[Other]\nAutoSaveChanges=0\n", true},
        {"key commented out", "[Options]\n;AutoSaveChanges=0\n", true},
        {"empty file", "", true},
    };
    for (const Case& c : cases) {
        PutText(c.File);
        // A new object per case relies on the constructor reading the file, with no call to Load.
        COptions options(IniPath());
        EXPECT_EQ(options.AutoSaveChanges, c.Expected) << c.Name;
    }
}

TEST_F(Options, LoadReadsTheFileAgain) {
    PutText("[Options]\nAutoSaveChanges=0\n");
    COptions options(IniPath());
    EXPECT_FALSE(options.AutoSaveChanges);
    // The object does not notice the changed file by itself; Load replaces the value it held.
    PutText("[Options]\nAutoSaveChanges=1\n");
    options.Load();
    EXPECT_TRUE(options.AutoSaveChanges);
}

TEST_F(Options, SaveKeepsEverythingElseInTheFile) {
    PutText("; written by hand\r\n"
            "[Window]\r\n"
            "Left=10\r\n"
            "\r\n"
            "[Options]\r\n"
            "; whether to commit on leaving\r\n"
            "AutoSaveChanges=1\r\n"
            "Other=abc\r\n"
            "\r\n"
            "[Recent]\r\n"
            "File1=A0A00Y07.QBN\r\n");
    COptions options(IniPath());
    options.AutoSaveChanges = false;
    options.Save();
    // One digit differs from the input. Comments, blank lines, foreign sections and the CRLF line
    // ends must survive, so Save has to edit the text and not write it anew.
    EXPECT_EQ(Text(), "; written by hand\r\n"
                      "[Window]\r\n"
                      "Left=10\r\n"
                      "\r\n"
                      "[Options]\r\n"
                      "; whether to commit on leaving\r\n"
                      "AutoSaveChanges=0\r\n"
                      "Other=abc\r\n"
                      "\r\n"
                      "[Recent]\r\n"
                      "File1=A0A00Y07.QBN\r\n");
    // One entry means that saving leaves no extra file behind in the folder.
    EXPECT_EQ(Entries(), 1u);
    options.Load();
    EXPECT_FALSE(options.AutoSaveChanges);
}

TEST_F(Options, SaveAddsTheSectionToAnotherFile) {
    PutText("[Window]\nLeft=10\n");
    COptions options(IniPath());
    options.AutoSaveChanges = false;
    options.Save();
    // A missing section is appended after a blank line, leaving the existing lines as they were.
    EXPECT_EQ(Text(), "[Window]\nLeft=10\n\n[Options]\nAutoSaveChanges=0\n");
}

TEST_F(Options, AFailedSaveRaisesNamingTheFileAndKeepsTheValue) {
    // A folder where the file should be: it can be neither read nor replaced.
    std::filesystem::create_directory(IniPath());
    COptions options(IniPath());
    EXPECT_TRUE(options.AutoSaveChanges);
    options.AutoSaveChanges = false;
    try {
        options.Save();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The message must contain the path; the rest of its wording is left open.
        EXPECT_NE(e.Message().find(IniPath()), std::string::npos) << e.Message();
    }
    // The failed save must not reset the setting in memory, and the folder in the file's place
    // must still be there with nothing added beside it.
    EXPECT_FALSE(options.AutoSaveChanges);
    EXPECT_TRUE(std::filesystem::is_directory(IniPath()));
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Options, TheDefaultFileIsLanternIniInTheWorkingFolder) {
    PutText("[Options]\nAutoSaveChanges=0\n");
    // Must come before the options object, whose default constructor already reads the relative
    // path. Being declared first, it is also destroyed last, after the object is finished with the
    // file.
    TWorkingFolder here(Folder);
    COptions options;
    EXPECT_EQ(options.FileName(), "./Lantern.ini");
    EXPECT_FALSE(options.AutoSaveChanges);
    options.AutoSaveChanges = true;
    options.Save();
    EXPECT_EQ(Text(), "[Options]\nAutoSaveChanges=1\n");
}

} // namespace
