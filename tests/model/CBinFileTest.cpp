/*
 * Checks CBinFile against real files in a temporary folder: little-endian reads and writes,
 * positioning, and the exception class raised for each kind of failure. The tests create input
 * with Put, run the file object over it, and compare values or, after writing, the bytes fetched
 * with Get. ExpectFailure carries most of the error checks, matching both class and message.
 */
#include "CBinFile.h"

#include "QBNExceptions.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using CBinFileTest = TempFolderTest;

namespace {
// TException must be named by the caller, while the action's type is deduced. The requested class
// is caught first; another class derived from Exception lands in the second handler and is
// reported as the wrong class.
template <class TException, class TAction>
void ExpectFailure(TAction action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const TException& e) {
        EXPECT_EQ(e.Message(), message);
    } catch (const Exception& e) {
        ADD_FAILURE() << "wrong class, message " << e.Message();
    }
}
} // namespace

// The bytes 34 12 read as 0x1234 and 04 03 02 01 as 0x01020304. Two, four and one bytes leave the
// position at 7.
TEST_F(CBinFileTest, ReadsLittleEndianValuesByteByByte) {
    std::string path = Put("values", {0x34, 0x12, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xAB, 0xCD});
    CBinFile file(bfRead, path);
    EXPECT_EQ(file.ReadShort(), 0x1234);
    EXPECT_EQ(file.ReadLong(), 0x01020304u);
    EXPECT_EQ(file.ReadByte(), 255); // not mistaken for the end of the file
    EXPECT_EQ(file.Position(), 7);
    unsigned char block[2];
    file.ReadBlock(block, 2);
    EXPECT_EQ(block[0], 0xAB);
    EXPECT_EQ(block[1], 0xCD);
    // Going back to offset 1 must discard what was read ahead. The next byte is 0x12, and
    // ReadToEnd then returns the rest from offset 2, not the whole file.
    file.Seek(1);
    EXPECT_EQ(file.ReadByte(), 0x12);
    EXPECT_EQ(file.ReadToEnd(), (TBytes{0x04, 0x03, 0x02, 0x01, 0xFF, 0xAB, 0xCD}));
}

TEST_F(CBinFileTest, WritesLowByteFirst) {
    std::string path = PathOf("out");
    {
        CBinFile file(bfWrite, path);
        file.WriteShort(0x1234);
        file.WriteLong(1);
        file.WriteByte(0xFE);
        const unsigned char block[] = {9, 8};
        file.WriteBlock(block, 2);
        // The destructor runs on the closed file right after this, so closing twice must do no
        // harm. The scope ends before the file is read back.
        file.Close();
    }
    EXPECT_EQ(Get(path), (TBytes{0x34, 0x12, 0x01, 0x00, 0x00, 0x00, 0xFE, 9, 8}));
}

// A short one-byte read is EEndOfFile, a short wider read EFileError.
TEST_F(CBinFileTest, ShortReadsRaiseTheClassOfTheirWidth) {
    struct TCase {
        const char* Name;
        TBytes Content;
        int Width; // 1, 2, 4, or 0 for a block of 3
        const char* Message;
    } cases[] = {
        {"byte of empty file", {}, 1, "EEndOfFile"},
        {"short with one byte left", {0x01}, 2, "EFileError"},
        {"long with three bytes left", {1, 2, 3}, 4, "EFileError"},
        {"block of three with two left", {1, 2}, 0, "EEndOfFile"},
    };
    // A block that comes up short raises EEndOfFile like a single byte, although it is wider than
    // the short and the long, which raise EFileError.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CBinFile file(bfRead, Put("short", c.Content));
        unsigned char block[3];
        auto read = [&] {
            switch (c.Width) {
            case 1:
                file.ReadByte();
                break;
            case 2:
                file.ReadShort();
                break;
            case 4:
                file.ReadLong();
                break;
            default:
                file.ReadBlock(block, 3);
            }
        };
        // Message is also the name of the expected class, so it selects the template argument,
        // which cannot be chosen at run time.
        if (std::string(c.Message) == "EEndOfFile")
            ExpectFailure<EEndOfFile>(read, c.Message);
        else
            ExpectFailure<EFileError>(read, c.Message);
    }
}

TEST_F(CBinFileTest, SeekBeyondTheEndSucceedsAndTheNextReadFails) {
    CBinFile file(bfRead, Put("small", {1, 2, 3}));
    // Moving past the end is not an error in itself; each read reports it in its own way, and
    // ReadToEnd gives an empty result. A negative position is refused at once.
    file.Seek(100);
    ExpectFailure<EEndOfFile>([&] { file.ReadByte(); }, "EEndOfFile");
    ExpectFailure<EFileError>([&] { file.ReadShort(); }, "EFileError");
    EXPECT_TRUE(file.ReadToEnd().empty());
    ExpectFailure<EFileError>([&] { file.Seek(-1); }, "EFileError");
}

TEST_F(CBinFileTest, OpeningForWritingTruncates) {
    std::string path = Put("existing", {1, 2, 3, 4});
    { CBinFile file(bfWrite, path); }
    EXPECT_TRUE(Get(path).empty());
}

TEST_F(CBinFileTest, BadArgumentsAndUnopenablePathsRaiseAtOnce) {
    ExpectFailure<EBadFileName>([] { CBinFile(bfRead, static_cast<const char*>(nullptr)); },
                                "EBadFileName");
    std::string path = Put("present", {1});
    // The file exists, so the failure can come only from the mode.
    ExpectFailure<EFileError>([&] { CBinFile(2, path); }, "EFileError");
    ExpectFailure<EFileError>([&] { CBinFile(-1, path); }, "EFileError");

    std::string missing = PathOf("missing.qbn");
    // Written out because the message holds the path and the system's error text, which are
    // searched for separately instead of compared whole.
    try {
        CBinFile file(bfRead, missing);
        FAIL() << "opened a missing file";
    } catch (const EFileError& e) {
        EXPECT_NE(e.Message().find(missing), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("No such file or directory"), std::string::npos) << e.Message();
    }
    EXPECT_THROW(CBinFile(bfWrite, PathOf("no/such/folder/file")), EFileError);
}

TEST_F(CBinFileTest, WritingToAReadOnlyStreamRaises) {
    CBinFile file(bfRead, Put("ro", {1, 2}));
    // Both calls are in the action because a buffered write may be refused only when Close flushes
    // it.
    ExpectFailure<EFileError>(
        [&] {
            file.WriteByte(1);
            file.Close();
        },
        "EFileError");
}

// Values that straddle the read buffer's refills, and seeks back into and out
// of what was read, give the bytes of the file.
TEST_F(CBinFileTest, ReadsAcrossRefillsAndSeeksAnywhere) {
    TBytes content(200000);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: offset 0 holds 0 but
    // offset 256 holds 1. A read displaced by a whole buffer would otherwise go unnoticed.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    auto longAt = [&](std::size_t at) {
        return static_cast<std::uint32_t>(content[at]) | (content[at + 1] << 8) |
               (content[at + 2] << 16) | (static_cast<std::uint32_t>(content[at + 3]) << 24);
    };
    CBinFile file(bfRead, Put("big", content));
    std::size_t position = 0;
    // Steps of 7 shift the values against any power-of-two boundary. The loop stops at 199997,
    // leaving three bytes unread.
    while (position + 7 <= content.size()) { // 1 + 2 + 4 bytes at a time
        ASSERT_EQ(file.ReadByte(), content[position]);
        ASSERT_EQ(file.ReadShort(), content[position + 1] | (content[position + 2] << 8));
        ASSERT_EQ(file.ReadLong(), longAt(position + 3));
        position += 7;
    }
    EXPECT_EQ(file.Position(), static_cast<std::int32_t>(position));
    // 65534 and 131071 lay the four bytes across multiples of 65536, 199996 reads the last four
    // bytes of the file, and the order jumps both forwards and back.
    for (std::size_t at : {65534u, 3u, 131071u, 65536u, 199996u, 0u}) {
        SCOPED_TRACE(at);
        file.Seek(static_cast<std::int32_t>(at));
        EXPECT_EQ(file.Position(), static_cast<std::int32_t>(at));
        EXPECT_EQ(file.ReadLong(), longAt(at));
    }
    file.Seek(100000);
    EXPECT_EQ(file.ReadToEnd(), TBytes(content.begin() + 100000, content.end()));
    file.Seek(199999);
    EXPECT_THROW(file.ReadShort(), EFileError);
}
