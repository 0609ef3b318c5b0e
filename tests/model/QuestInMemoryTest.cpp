// A quest read from and written to bytes in memory behaves exactly as through
// a file of the same content; and the quest file's own handling of paths that
// are no regular file or may not be written.

#include "CQBNFile.h"
#include "MessageBox.h"
#include "QBNExceptions.h"
#include "QuestBytes.h"
#include "TestSystem.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;

namespace {

using QuestInMemory = TempFolderTest;

// What opening gives: the bytes Write would put back, or the failure.
template <class TOpen> std::string Opened(TOpen open) {
    try {
        std::unique_ptr<CQBNFile> quest = open();
        const TBytes bytes = quest->Bytes();
        return "opened, " + std::to_string(bytes.size()) +
               " bytes: " + std::string(bytes.begin(), bytes.end());
    } catch (const Exception& e) {
        return e.Message();
    }
}

} // namespace

TEST_F(QuestInMemory, ReadsAndFailsAsTheSameBytesInAFile) {
    TQuestImage withTable = EveryKind();
    withTable.Flag = 1;
    withTable.SymbolTable = {1, 2, 3, 4, 5};
    const TBytes canonical = EveryKind().Canonical();
    const TBytes cases[] = {
        TQuestImage().Canonical(),
        canonical,
        EveryKind().Laid({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 3, false),
        withTable.Canonical(),
        TBytes(10, 0),                                  // EEndOfFile
        TBytes(20, 0),                                  // EFileError in the counts
        TBytes(canonical.begin(), canonical.end() - 1), // cut in the last record
        Patched(canonical, 15, {2}),                    // bad flag
        Patched(canonical, 16, LE(0xFFFF, 2)),          // counts beyond the file
        {},
    };
    TRecordingMessageBox boxes;
    for (const TBytes& bytes : cases) {
        const std::string path = Put("quest.qbn", bytes);
        const std::string fromFile =
            Opened([&] { return std::make_unique<CQBNFile>(path, nullptr); });
        const std::string fromMemory =
            Opened([&] { return std::make_unique<CQBNFile>(bytes, nullptr); });
        EXPECT_EQ(fromMemory, fromFile);
    }
    // The symbol-table warning comes from both ways of reading.
    EXPECT_EQ(boxes.Shown.size(), 2u);
}

TEST_F(QuestInMemory, BytesAreWhatWriteLeavesInTheFile) {
    TQuestImage image = EveryKind();
    image.Flag = 1;
    image.SymbolTable = {9, 8, 7};
    TRecordingMessageBox boxes;
    CQBNFile quest(image.Laid({5, 1, 10, 9, 8, 7, 4, 6, 3, 2}, 2, false), nullptr);
    const std::uint16_t readOffsets = quest.SectOffset[0];
    const TBytes bytes = quest.Bytes();
    EXPECT_EQ(bytes, image.Canonical());
    EXPECT_EQ(quest.SectOffset[0], readOffsets) << "Bytes changed the quest";
    quest.Write(PathOf("Q.QBN"));
    EXPECT_EQ(Get(PathOf("Q.QBN")), bytes);
    EXPECT_EQ(quest.SectOffset[0], 60);
}

TEST(CBinFileInMemory, SeeksReadsAndWritesAsAFileWould) {
    CBinFile in(bfRead, InMemory, {0x34, 0x12, 0x04, 0x03, 0x02, 0x01, 0xFF});
    EXPECT_EQ(in.ReadShort(), 0x1234);
    EXPECT_EQ(in.ReadLong(), 0x01020304u);
    EXPECT_EQ(in.ReadByte(), 0xFF);
    EXPECT_THROW(in.ReadByte(), EEndOfFile);
    in.Seek(6);
    EXPECT_THROW(in.ReadShort(), EFileError);
    in.Seek(100);
    EXPECT_EQ(in.Position(), 100);
    EXPECT_THROW(in.ReadByte(), EEndOfFile);
    EXPECT_TRUE(in.ReadToEnd().empty());
    in.Seek(2);
    EXPECT_EQ(in.ReadToEnd(), (TBytes{0x04, 0x03, 0x02, 0x01, 0xFF}));
    EXPECT_THROW(in.WriteByte(1), EFileError);
    EXPECT_THROW(in.Seek(-1), EFileError);

    CBinFile out(bfWrite, InMemory);
    out.WriteShort(0x1234);
    out.Seek(5);
    out.WriteByte(0xAB);
    out.Seek(1);
    out.WriteLong(0x01020304);
    EXPECT_EQ(out.Position(), 5);
    out.Close();
    EXPECT_EQ(out.Bytes(), (TBytes{0x34, 0x04, 0x03, 0x02, 0x01, 0xAB}));
    EXPECT_THROW(out.ReadByte(), EEndOfFile);
    EXPECT_THROW(CBinFile(2, InMemory), EFileError);
}

// A FIFO would make reading wait for a writer forever; a folder reads as an
// empty file. Both are refused by name, without being opened.
TEST_F(QuestInMemory, APathThatIsNoRegularFileIsRefusedWithoutOpeningIt) {
    const std::string fifo = PathOf("pipe.qbn");
    if (!MakeFifo(fifo))
        GTEST_SKIP() << NoFifos;
    fs::create_directory(Folder / "folder.qbn");
    const std::string folder = PathOf("folder.qbn");
    struct Case {
        std::string Path;
        std::string Message;
    } cases[] = {
        {fifo, "EFileError : Cannot open \"" + fifo + "\": it is a FIFO"},
        {folder, "EFileError : Cannot open \"" + folder + "\": it is a folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutcomeOf([&] { CQBNFile(c.Path, nullptr); }), c.Message);
        EXPECT_EQ(OutcomeOf([&] { CBinFile(bfWrite, c.Path); }), c.Message);
        // Write goes through the safe replace, which names the file too.
        const std::string written = OutcomeOf([&] { CQBNFile(nullptr).Write(c.Path); });
        EXPECT_EQ(written.rfind("EFileError : Cannot replace " + c.Path + ": ", 0), 0u) << written;
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_empty(Folder / "folder.qbn"));
    EXPECT_EQ(Entries(), 2u);
}

// Renaming over a quest file needs only the folder's permission; a
// write-protected quest is refused all the same (as an unprivileged user,
// since root may write it) and stays as it was.
TEST_F(QuestInMemory, WritingOverAWriteProtectedQuestRaisesEFileErrorNamingIt) {
    const TBytes previous = EveryKind().Canonical();
    const std::string path = Put("A0A00Y07.QBN", previous);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    OpenToEveryone(Folder);
    const std::string said = AsUnprivilegedUser([&] {
        try {
            CQBNFile(nullptr).Write(path);
            return std::string("no exception");
        } catch (const EFileError& e) {
            return e.Message();
        } catch (const Exception& e) {
            return "not EFileError: " + e.Message();
        }
    });
    EXPECT_EQ(said, "EFileError : Cannot replace " + path + ": Permission denied");
    EXPECT_EQ(Get(path), previous);
    EXPECT_EQ(Entries(), 1u);
}

namespace {

// What a reading gives: "opened" or the failure, then the boxes it showed.
template <class TRead> std::string ReadingOutcome(TRead read) {
    TRecordingMessageBox boxes;
    std::string outcome;
    try {
        read(static_cast<IMessageBox&>(boxes));
        outcome = "opened";
    } catch (const Exception& e) {
        outcome = e.Message();
    }
    for (const TRecordingMessageBox::TShown& box : boxes.Shown)
        outcome += " | " + box.Caption + ": " + box.Text;
    return outcome;
}

} // namespace

// Verify reads each record over the one before instead of keeping them: a
// record refused after good ones of its kind, the last of a section or of the
// file cut short, must fail with the message opening gives, at the same
// record, with the same warnings, from a file and from memory.
TEST_F(QuestInMemory, VerifyFailsAndWarnsAsOpening) {
    TQuestImage many = EveryKind();
    for (int k = 0; k < 3; ++k)
        many.Add(1, Sample::Item()).Add(8, Sample::Mob()).Add(9, Sample::Code());
    TQuestImage withTable = many;
    withTable.Flag = 1;
    withTable.SymbolTable = {1, 2, 3};
    const TBytes canonical = many.Canonical();
    const std::size_t items = 60, item = Sample::Item().size();
    const std::size_t mobs = canonical.size() - 4 * Sample::Mob().size() -
                             4 * Sample::Code().size() - Sample::Flag().size();
    const TBytes cases[] = {
        canonical,
        withTable.Canonical(),
        many.Laid({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 3, false),
        Patched(canonical, items + 2 * item + 11, {1}),               // the third Item's NullBytes
        Patched(canonical, items + 3 * item + 11, {1}),               // the last Item's
        Patched(canonical, mobs + 2 * Sample::Mob().size() + 4, {5}), // a Mob's Unknown1
        Patched(withTable.Canonical(), items + item + 11, {1}),       // warned, then refused
        TBytes(canonical.begin(), canonical.end() - 1),
        TBytes(canonical.begin(), canonical.begin() + 60 + 2 * item + 3),
        Patched(canonical, 16, LE(0xFFFF, 2)),
        Patched(canonical, 15, {2}),
        TBytes(20, 0),
        {},
    };
    for (const TBytes& bytes : cases) {
        const std::string path = Put("quest.qbn", bytes);
        const std::string opened =
            ReadingOutcome([&](IMessageBox& boxes) { CQBNFile quest(path, nullptr, boxes); });
        EXPECT_EQ(ReadingOutcome([&](IMessageBox& boxes) { CQBNFile::Verify(path, boxes); }),
                  opened);
        EXPECT_EQ(ReadingOutcome([&](IMessageBox& boxes) { CQBNFile::Verify(bytes, boxes); }),
                  opened);
    }
    // The cases reach the rules of more than one record and the end of the file.
    std::set<std::string> outcomes;
    for (const TBytes& bytes : cases)
        outcomes.insert(
            ReadingOutcome([&](IMessageBox& boxes) { CQBNFile quest(bytes, nullptr, boxes); }));
    EXPECT_GE(outcomes.size(), 8u);
}

TEST(CQBNFileVerify, AMissingFileFailsAsOpeningIt) {
    const std::string path = "/nonexistent/quest.qbn";
    std::string opened, verified;
    try {
        CQBNFile quest(path, nullptr);
    } catch (const Exception& e) {
        opened = e.Message();
    }
    try {
        CQBNFile::Verify(path, ServiceMessageBox());
    } catch (const Exception& e) {
        verified = e.Message();
    }
    EXPECT_FALSE(opened.empty());
    EXPECT_EQ(verified, opened);
}
