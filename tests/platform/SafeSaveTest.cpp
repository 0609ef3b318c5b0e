#include "SafeSave.h"

#include "Exception.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Writers get absolute temporary paths, so the helpers take whole paths.
class SafeSave : public TempFolderTest {
  protected:
    static void Put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string Get(const fs::path& p) { return GetText(p.string()); }
};

} // namespace

TEST_F(SafeSave, ReplacesTheTargetWithWhatTheWriterWrote) {
    fs::path target = Folder / "quest.qbn";
    Put(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFileSafely(target.string(), [](const std::string& temp) { Put(temp, "new content"); });
    EXPECT_EQ(Get(target), "new content");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeSave, CreatesAMissingTarget) {
    fs::path target = Folder / "fresh.qbn";
    ReplaceFileSafely(target.string(), [](const std::string& temp) { Put(temp, "x"); });
    EXPECT_EQ(Get(target), "x");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeSave, AFailingWriterLeavesTheTargetAndNoTemporaryFile) {
    fs::path target = Folder / "quest.qbn";
    Put(target, "precious");
    EXPECT_THROW(ReplaceFileSafely(target.string(),
                                   [](const std::string& temp) {
                                       Put(temp, "half");
                                       throw Exception("disk full");
                                   }),
                 Exception);
    EXPECT_EQ(Get(target), "precious");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeSave, AFailedRenameIsReportedAndCleanedUp) {
    // A folder at the target's path cannot be replaced by a file.
    fs::path target = Folder / "busy";
    fs::create_directory(target);
    Put(target / "inside", "kept");
    try {
        ReplaceFileSafely(target.string(), [](const std::string& temp) { Put(temp, "x"); });
        FAIL() << "rename over a folder succeeded";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(target.string()), std::string::npos) << e.Message();
    }
    EXPECT_EQ(Get(target / "inside"), "kept");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeSave, AMissingFolderIsReported) {
    fs::path target = Folder / "no-such-folder" / "quest.qbn";
    EXPECT_THROW(ReplaceFileSafely(target.string(), [](const std::string&) {}), Exception);
}

TEST_F(SafeSave, WritesThroughASymbolicLinkToTheFileItNames) {
    fs::path real = Folder / "real.qbn";
    fs::path link = Folder / "link.qbn";
    Put(real, "old");
    fs::create_symlink(real, link);
    ReplaceFileSafely(link.string(), [](const std::string& temp) { Put(temp, "new"); });
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(real), "new");
}
