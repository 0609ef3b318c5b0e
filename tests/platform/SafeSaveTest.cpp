#include "SafeSave.h"

#include "Exception.h"
#include "TempFolder.h"
#include "TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    if (HasPermissionBits()) {
        EXPECT_EQ(fs::status(target).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    EXPECT_EQ(Entries(), 1u);
}

// Paths are UTF-8 text, turned into the system's own form (UTF-16 on
// Windows) only at its calls: a name beyond ASCII in a folder with blanks is
// replaced like any other, under the very name given.
TEST_F(SafeSave, ReplacesAFileNamedBeyondAsciiInAFolderWithBlanks) {
    const std::string folder = PathOf("Qu\xC3\xAAtes \xC3\xA0 faire");
    fs::create_directory(PathFromUtf8(folder));
    const std::string name = "Caf\xC3\xA9 \xE2\x80\x94 \xD0\xB4\xD0\xB0.qbn";
    const std::string target = Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name));
    ReplaceFileContent(target, "first");
    ReplaceFileSafely(target, [](const std::string& temp) { Put(PathFromUtf8(temp), "second"); });
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathFromUtf8(folder)))
        names.push_back(Utf8FromPath(entry.path().filename()));
    EXPECT_EQ(names, std::vector<std::string>{name});
    EXPECT_EQ(GetText(target), "second");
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
    if (!MakeSymlink(real, link))
        GTEST_SKIP() << NoSymlinks;
    ReplaceFileSafely(link.string(), [](const std::string& temp) { Put(temp, "new"); });
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(real), "new");
}

// Targets that exist but are no regular file are refused before anything is
// written: saving to /dev/null as root must not replace the device. Device
// nodes and FIFOs are made in the test folder, never taken from /dev.
TEST_F(SafeSave, ATargetThatIsNoRegularFileIsRefusedAndKeptAsItWas) {
    struct Case {
        const char* Name;
        std::function<bool(const fs::path&)> Make; // false: cannot be made here
        fs::file_type Type;
        const char* Reason;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { return fs::create_directory(p); },
         fs::file_type::directory, "it is a folder"},
        {"FIFO", [](const fs::path& p) { return MakeFifo(p); }, fs::file_type::fifo,
         "not a regular file"},
        {"character device like /dev/null",
         [](const fs::path& p) { return MakeCharacterDevice(p, 1, 3); }, fs::file_type::character,
         "not a regular file"},
    };
    for (const Case& c : cases) {
        for (const bool throughLink : {false, true}) {
            const std::string name = std::string(c.Name) + (throughLink ? " via a link" : "");
            fs::remove_all(Folder);
            fs::create_directories(Folder);
            const fs::path real = Folder / "target";
            if (!c.Make(real)) {
                // Only root may make device nodes; CI runs as root.
                if (RunningAsRoot())
                    ADD_FAILURE() << name << ": cannot be made";
                continue;
            }
            fs::path target = real;
            if (throughLink) {
                target = Folder / "link";
                if (!MakeSymlink(real, target))
                    continue; // the link case needs links
            }
            const std::size_t before = Entries();
            bool writerCalled = false;
            const std::string byContent =
                OutcomeOf([&] { ReplaceFileContent(target.string(), "x"); });
            const std::string byWriter = OutcomeOf([&] {
                ReplaceFileSafely(target.string(),
                                  [&](const std::string&) { writerCalled = true; });
            });
            for (const std::string& said : {byContent, byWriter}) {
                EXPECT_NE(said.find("Cannot replace " + real.string() + ": "), std::string::npos)
                    << name << ": " << said;
                EXPECT_NE(said.find(c.Reason), std::string::npos) << name << ": " << said;
            }
            EXPECT_FALSE(writerCalled) << name;
            EXPECT_EQ(fs::symlink_status(real).type(), c.Type) << name;
            EXPECT_EQ(Entries(), before) << name;
        }
    }
}

// Renaming needs only the folder's permission; a write-protected file is
// refused all the same, as writing it in place would be.
TEST_F(SafeSave, AWriteProtectedTargetIsRefusedAndKeptAsItWas) {
    const fs::path target = Folder / "HashList.hld";
    Put(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    OpenToEveryone(Folder);
    const std::string said = AsUnprivilegedUser(
        [&] { return OutcomeOf([&] { ReplaceFileContent(target.string(), "new"); }); });
    EXPECT_EQ(said, "Cannot replace " + target.string() + ": Permission denied");
    EXPECT_EQ(Get(target), "old");
    if (HasPermissionBits()) {
        EXPECT_EQ(fs::status(target).permissions(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    } else {
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
    }
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeSave, WritesContentAndNamesTheFileAndTheReasonWhenAWriteFails) {
    const fs::path target = Folder / "quest.json";
    ReplaceFileContent(target.string(), "first");
    EXPECT_EQ(Get(target), "first");

    // A file-size limit (with SIGXFSZ ignored, as the tool does) makes the
    // write fail instead of killing the process.
    if (!TFileSizeLimit::Available())
        GTEST_SKIP() << NoFileSizeLimit;
    std::string message;
    {
        TFileSizeLimit limit(1024);
        try {
            ReplaceFileContent(target.string(), std::string(100000, 'x'));
        } catch (const Exception& e) {
            message = e.Message();
        }
    }

    EXPECT_EQ(message, "Cannot write " + target.string() + ": File too large");
    EXPECT_EQ(Get(target), "first");
    EXPECT_EQ(Entries(), 1u);
}

// A file where the temporary name falls (another save's, or one put there to
// be overwritten) is never opened: the save moves on to the next name, or
// gives up, and that file keeps its bytes either way.
TEST_F(SafeSave, TheTemporaryFileIsCreatedExclusively) {
    const fs::path target = Folder / "quest.qbn";
    const fs::path taken = Folder / ".quest.qbn.saving-taken";
    Put(target, "old");
    Put(taken, "someone else's");
    struct TResetSuffixes {
        ~TResetSuffixes() { SetTempSuffixSourceForTesting({}); }
    } reset;

    std::vector<std::string> suffixes = {"taken", "free"};
    SetTempSuffixSourceForTesting([&] {
        std::string next = suffixes.front();
        if (suffixes.size() > 1)
            suffixes.erase(suffixes.begin());
        return next;
    });
    std::string used;
    ReplaceFileSafely(target.string(), [&](const std::string& temp) {
        used = temp;
        Put(temp, "newer");
    });
    EXPECT_EQ(fs::path(used).filename(), ".quest.qbn.saving-free");
    EXPECT_EQ(Get(target), "newer");
    EXPECT_EQ(Get(taken), "someone else's");
    EXPECT_EQ(Entries(), 2u);

    // Every name taken: refused, and nothing written anywhere.
    SetTempSuffixSourceForTesting([] { return std::string("taken"); });
    EXPECT_THROW(ReplaceFileContent(target.string(), "lost"), Exception);
    EXPECT_EQ(Get(target), "newer");
    EXPECT_EQ(Get(taken), "someone else's");
    EXPECT_EQ(Entries(), 2u);
}
