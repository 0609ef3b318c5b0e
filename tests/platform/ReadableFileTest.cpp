/*
 * Checks that opening a file for reading accepts only regular files up to a size limit, and gives
 * a state and a worded reason for anything else. Each row of the main table makes its own file,
 * link or special file at one path, then opens it and compares the outcome. Further tests cover
 * reading a whole file into a string and names that the system itself treats as devices. Cases
 * that a system cannot make are skipped with a message.
 */
#include "ReadableFile.h"

#include "HostileFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

class ReadableFile : public TempFolderTest {};

// Make builds the case at the given path and returns false if it could not. In rows that open,
// Limit is also the exact file size.
struct TOpenCase {
    const char* Name;
    std::function<bool(const std::string& path)> Make;
    std::uint64_t Limit;
    CReadableFile::TState State;
    std::string Reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TOpenCase. It prints the row's name in place of its raw bytes.
void PrintTo(const TOpenCase& row, std::ostream* out) {
    *out << row.Name;
}

class ReadableFileOpen : public ReadableFile, public testing::WithParamInterface<TOpenCase> {};

bool Regular(const std::string& path, std::uint64_t size) {
    // The unnamed stream is destroyed at the end of this statement, which flushes the bytes before
    // the size is read.
    std::ofstream(path, std::ios::binary) << std::string(size, 'r');
    return fs::file_size(path) == size;
}

bool Hostile(THostile kind, const std::string& path) {
    return MakeHostile(kind, path, {}, 0);
}

} // namespace

// Only a regular file within its limit opens; everything else is told apart
// by its reason, at once.
TEST_P(ReadableFileOpen, OpensOnlyARegularFileWithinItsLimit) {
    const TOpenCase& c = GetParam();
    const std::string path = PathOf("file");
    if (!c.Make(path)) {
        // Links, FIFOs, sockets and devices are made wherever the system has them.
        if (HasSpecialFiles())
            FAIL() << "cannot make the case " << c.Name;
        // The skip message is chosen by the row's name, so a row that needs a symbolic link must
        // have "Link" in it.
        GTEST_SKIP() << c.Name << ": "
                     << (std::string(c.Name).find("Link") != std::string::npos ? NoSymlinks
                                                                               : NoSpecialFiles);
    }
    // Set up before the open: on POSIX, a plain open of a FIFO for reading waits until a writer
    // comes.
    TNoWaiting atOnce;
    CReadableFile file(path, c.Limit);
    EXPECT_EQ(file.State(), c.State);
    EXPECT_EQ(file.Reason(), c.Reason);
    EXPECT_EQ(file.File() != nullptr, c.State == CReadableFile::TState::Open);
    if (file.IsOpen()) {
        // A file exactly at its limit opens, 10 bytes of 10, while the row with 11 is too large.
        EXPECT_EQ(file.Size(), c.Limit);
        EXPECT_EQ(std::fgetc(file.File()), 'r');
    }
}

// The last argument turns row names into test names, so they must be unique and made of letters
// and digits. The Missing row makes nothing and still reports success, because an absent file is
// its case.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadableFileOpen,
    testing::Values(
        TOpenCase{"RegularAtItsLimit", [](const std::string& p) { return Regular(p, 10); }, 10,
                  CReadableFile::TState::Open, ""},
        TOpenCase{"LinkToARegularFile",
                  [](const std::string& p) {
                      // The link is made before its target exists, then the target is written
                      // under the other name.
                      return MakeSymlink(p + ".real", p) && Regular(p + ".real", 3);
                  },
                  3, CReadableFile::TState::Open, ""},
        TOpenCase{"OneByteOverItsLimit", [](const std::string& p) { return Regular(p, 11); }, 10,
                  CReadableFile::TState::TooLarge, "it is larger than 10 bytes"},
        TOpenCase{"SparseOverAMiBLimit",
                  [](const std::string& p) { return MakeHostile(THostile::Huge, p, {}, MiB + 1); },
                  MiB, CReadableFile::TState::TooLarge, "it is larger than 1 MiB"},
        TOpenCase{"Missing", [](const std::string&) { return true; }, 10,
                  CReadableFile::TState::Missing, "No such file or directory"},
        TOpenCase{"LinkToNothing", [](const std::string& p) { return MakeSymlink(p + ".gone", p); },
                  10, CReadableFile::TState::Missing, "No such file or directory"},
        TOpenCase{"Fifo", [](const std::string& p) { return Hostile(THostile::Fifo, p); }, 10,
                  CReadableFile::TState::Refused, "it is a FIFO"},
        TOpenCase{"Socket", [](const std::string& p) { return Hostile(THostile::Socket, p); }, 10,
                  CReadableFile::TState::Refused, "it is a socket"},
        TOpenCase{"Folder", [](const std::string& p) { return Hostile(THostile::Folder, p); }, 10,
                  CReadableFile::TState::Refused, "it is a folder"},
        TOpenCase{"LinkToDevZero",
                  [](const std::string& p) { return Hostile(THostile::LinkToZero, p); }, 10,
                  CReadableFile::TState::Refused, "it is a device"},
        TOpenCase{"LinkToDevNull",
                  [](const std::string& p) { return Hostile(THostile::LinkToNull, p); }, 10,
                  CReadableFile::TState::Refused, "it is a device"}),
    [](const testing::TestParamInfo<TOpenCase>& info) { return std::string(info.param.Name); });

TEST_F(ReadableFile, ReadWholeFileGivesTheContentOrTheReason) {
    std::string content, reason;
    // The explicit length keeps the zero byte, which would otherwise end the string after "x". The
    // four bytes also match the limit exactly.
    EXPECT_EQ(ReadWholeFile(PutText("a", std::string("x\0y\n", 4)), 4, content, reason),
              CReadableFile::TState::Open);
    EXPECT_EQ(content, std::string("x\0y\n", 4));
    if (HasSpecialFiles()) {
        ASSERT_TRUE(Hostile(THostile::Fifo, PathOf("fifo")));
        EXPECT_EQ(ReadWholeFile(PathOf("fifo"), 4, content, reason),
                  CReadableFile::TState::Refused);
        EXPECT_EQ(reason, "it is a FIFO");
    }
    fs::create_directory(PathOf("folder"));
    EXPECT_EQ(ReadWholeFile(PathOf("folder"), 4, content, reason), CReadableFile::TState::Refused);
    EXPECT_EQ(reason, "it is a folder");
    EXPECT_EQ(ReadWholeFile(PutText("b", "12345"), 4, content, reason),
              CReadableFile::TState::TooLarge);
    // The same reason string served the earlier calls, so this also shows that it is replaced and
    // not appended to.
    EXPECT_EQ(reason, "it is larger than 4 bytes");
}

// The readers' tables take every kind of hostile file a system can make:
// all of them on POSIX; where some cannot be made they are skipped, saying so.
TEST(HostileKinds, TheReadersTablesHoldEveryKindThisSystemCanMake) {
    if (!HasSpecialFiles())
        GTEST_SKIP() << "the FIFO, socket and device cases of the readers' tables: "
                     << NoSpecialFiles;
    // A kind added to or removed from HostileCases() needs this number changed with it.
    EXPECT_EQ(HostileCases().size(), 7u);
}

// A device named like a file in every folder is refused, not read.
TEST_F(ReadableFile, ADeviceNamedLikeAFileIsRefused) {
    const std::string device = DeviceFileName();
    if (device.empty())
        GTEST_SKIP() << "this system names no device like a file; links to /dev/null are "
                        "in the table above";
    TNoWaiting atOnce;
    // The name is tried both bare, relative to the current folder, and inside the test folder,
    // where no such file was created.
    for (const std::string& path : {device, PathOf(device)}) {
        CReadableFile file(path, 10);
        EXPECT_EQ(file.State(), CReadableFile::TState::Refused) << path;
        EXPECT_EQ(file.Reason(), "it is a device") << path;
    }
}
