/*
 * Records made-up executable paths and checks which folders and data files are derived from them.
 * The recorded path is shared by the whole program, so the tests set it back to the empty string
 * when they finish, which makes the lookup ask the system again.
 */
#include "AppPath.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(AppPath, FolderEndsAtTheLastSeparatorOfTheExecutablePath) {
    SetExecutablePath(std::string("/opt/lantern") + PathSeparator() + "bin" + PathSeparator() +
                      "lantern");
    EXPECT_EQ(ExecutableFolder(),
              std::string("/opt/lantern") + PathSeparator() + "bin" + PathSeparator());
    SetExecutablePath("lantern");
    // Without a separator there is no folder part, so the result is empty rather than ".".
    EXPECT_EQ(ExecutableFolder(), "");
    SetExecutablePath("");
    // Found through the system once nothing is recorded (/proc on Linux,
    // the module's path on Windows): this very program, in its folder.
    ASSERT_FALSE(ExecutableFolder().empty());
    EXPECT_EQ(ExecutableFolder().back(), PathSeparator());
    EXPECT_TRUE(std::filesystem::is_regular_file(PathFromUtf8(ExecutablePath())))
        << ExecutablePath();
    // rfind with start 0 can match only at the front, so this checks that the path begins with the
    // folder.
    EXPECT_EQ(ExecutablePath().rfind(ExecutableFolder(), 0), 0u) << ExecutablePath();
}

namespace {

// An installed layout in a temporary prefix: PREFIX/bin/lantern and
// PREFIX/share/lantern/.
class DataFilePathTest : public TempFolderTest {
  protected:
    void SetUp() override {
        // The base must run first, because PathOf builds on the Folder it sets.
        TempFolderTest::SetUp();
        Bin = PathOf("bin") + PathSeparator();
        Share = PathOf("share") + PathSeparator() + "lantern" + PathSeparator();
        SetExecutablePath(Bin + "lantern");
    }
    void TearDown() override {
        SetExecutablePath("");
        TempFolderTest::TearDown();
    }
    std::string Bin, Share;
};

} // namespace

TEST_F(DataFilePathTest, BesideTheExecutableFirstThenTheInstalledShareFolder) {
    EXPECT_EQ(InstalledDataFolder(), Share);
    // Neither: the place looked at first, for the message about it.
    EXPECT_EQ(DataFilePath("HashList.hld"), Bin + "HashList.hld");
    PutText("share/lantern/HashList.hld", "0x00000061\ta\n");
    PutText("share/lantern/help/index.html", "<html></html>");
    EXPECT_EQ(DataFilePath("HashList.hld"), Share + "HashList.hld");
    EXPECT_EQ(DataFilePath("help/index.html"), Share + "help/index.html");
    // Lookup goes file by file: finding HashList.hld in the share folder does not move
    // CodeList.dat there, and the fallback stays beside the executable.
    EXPECT_EQ(DataFilePath("CodeList.dat"), Bin + "CodeList.dat");
    // A build tree's copy beside the executable wins.
    PutText("bin/HashList.hld", "0x00000061\ta\n");
    EXPECT_EQ(DataFilePath("HashList.hld"), Bin + "HashList.hld");
    EXPECT_EQ(DataFilePath("help/index.html"), Share + "help/index.html");
}

TEST_F(DataFilePathTest, TheDataFolderIsTheOneHoldingTheDataFiles) {
    EXPECT_EQ(DataFolder(), Bin);
    PutText("share/lantern/CodeList.dat", "00\t1\t9\t2\t2\t2\t2\tx | y |\n");
    EXPECT_EQ(DataFolder(), Share);
    PutText("bin/HashList.hld", "0x00000061\ta\n");
    // One data file beside the executable is enough, even though CodeList.dat exists only in the
    // share folder.
    EXPECT_EQ(DataFolder(), Bin);
}

TEST(AppPath, InstalledDataFolderOfARelativeOrUnknownExecutable) {
    SetExecutablePath(std::string("bin") + PathSeparator() + "lantern-qbn");
    // The last folder, "bin", is swapped for "share/lantern", and the result stays relative. A
    // bare name has no folder to swap, hence the empty result below.
    EXPECT_EQ(InstalledDataFolder(),
              std::string("share") + PathSeparator() + "lantern" + PathSeparator());
    SetExecutablePath("lantern-qbn");
    EXPECT_EQ(InstalledDataFolder(), "");
    EXPECT_EQ(DataFilePath("HashList.hld"), "HashList.hld");
    SetExecutablePath("");
}
