/*
 * Checks the recent-quest list that CRecentQuests keeps in an ini file inside the fixture's
 * temporary folder. The tests change the list through Add and Remove, then compare Files() with
 * the expected order. Building a second object on the same path shows what reached the disk, as
 * opposed to what the first one holds in memory.
 */
#include "CRecentQuests.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Files = std::vector<std::string>;

class RecentQuests : public TempFolderTest {
  protected:
    std::string IniPath() const { return PathOf("Lantern.ini"); }
    void PutText(const std::string& text) const { TempFolderTest::PutText("Lantern.ini", text); }
    std::string Text() const { return GetText(IniPath()); }
};

TEST_F(RecentQuests, NewestFirstMovedUpWhenReopenedAndLimitedToEight) {
    CRecentQuests recent(IniPath());
    EXPECT_TRUE(recent.Files().empty());
    EXPECT_EQ(Entries(), 0u) << "reading must not create the file";

    // Nine paths go into a list of eight, so Q1, the oldest, drops off and Q9 leads.
    for (int i = 1; i <= 9; ++i)
        recent.Add("/q/Q" + std::to_string(i) + ".QBN");
    EXPECT_EQ(recent.Files(), (Files{"/q/Q9.QBN", "/q/Q8.QBN", "/q/Q7.QBN", "/q/Q6.QBN",
                                     "/q/Q5.QBN", "/q/Q4.QBN", "/q/Q3.QBN", "/q/Q2.QBN"}));

    // Q5 stands fifth here; adding it again moves it to the front without a second entry, so Q2 at
    // the end is not pushed out.
    recent.Add("/q/Q5.QBN");
    Files expected{"/q/Q5.QBN", "/q/Q9.QBN", "/q/Q8.QBN", "/q/Q7.QBN",
                   "/q/Q6.QBN", "/q/Q4.QBN", "/q/Q3.QBN", "/q/Q2.QBN"};
    EXPECT_EQ(recent.Files(), expected);
    EXPECT_EQ(CRecentQuests(IniPath()).Files(), expected) << "saved at once, read back in order";
}

TEST_F(RecentQuests, RemovingAVanishedFileKeepsTheOthersInOrder) {
    CRecentQuests recent(IniPath());
    recent.Add("/q/A.QBN");
    recent.Add("/q/B.QBN");
    recent.Add("/q/C.QBN");
    recent.Remove("/q/B.QBN");
    recent.Remove("/q/not-listed.QBN");
    EXPECT_EQ(recent.Files(), (Files{"/q/C.QBN", "/q/A.QBN"}));
    EXPECT_EQ(CRecentQuests(IniPath()).Files(), (Files{"/q/C.QBN", "/q/A.QBN"}));
}

TEST_F(RecentQuests, LeavesTheOptionsSectionByteForByte) {
    const std::string options = "; kept as written\n[Options]\nAutoSaveChanges = 0x0\n\n";
    PutText(options);
    CRecentQuests recent(IniPath());
    recent.Add("/q/A.QBN");
    recent.Remove("/q/A.QBN");
    recent.Add("/q/B.QBN");
    std::string text = Text();
    ASSERT_GE(text.size(), options.size());
    // Comparing just the leading part leaves the list free to be written after the options.
    EXPECT_EQ(text.substr(0, options.size()), options);
    EXPECT_EQ(CRecentQuests(IniPath()).Files(), (Files{"/q/B.QBN"}));
}

TEST_F(RecentQuests, PathsKeepTheirBlanksAndUnstorablePathsAreNotListed) {
    CRecentQuests recent(IniPath());
    recent.Add(" /q/with blanks/A.QBN ");
    recent.Add("/q/two\nlines.QBN");
    recent.Add("");
    EXPECT_EQ(CRecentQuests(IniPath()).Files(), (Files{" /q/with blanks/A.QBN "}));
}

TEST_F(RecentQuests, AHandEditedListDropsBlanksAndRepeats) {
    // File2 is empty and File3 repeats File1, so four keys give two entries, in order of first
    // appearance.
    PutText("[Recent Quests]\nFile1=/q/A.QBN\nFile2=\nFile3=/q/A.QBN\nFile4=/q/B.QBN\n");
    EXPECT_EQ(CRecentQuests(IniPath()).Files(), (Files{"/q/A.QBN", "/q/B.QBN"}));
}

} // namespace
