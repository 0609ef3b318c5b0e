// The quest file's header, section table and safe writing, with sections that
// hold no records.

#include "CQBNFile.h"

#include "CQBNUnknownRecord.h"
#include "FakeQuestForm.h"
#include "MessageBox.h"
#include "QBNExceptions.h"
#include "TempFolder.h"
#include "TestSystem.h"

#include <gtest/gtest.h>
#include <memory>

using CQBNFileHeader = TempFolderTest;

namespace {

// A header with every count 0, all offsets 60 (offset 11 as given), then tail.
TBytes EmptyQuest(std::uint8_t flag = 0, std::uint16_t offset11 = 0, const TBytes& tail = {}) {
    // The header is 60 bytes: 15 zero bytes, the flag at 15, ten 2-byte counts at 16 to 35, ten
    // 2-byte offsets at 36 to 55, offset 11 at 56 and two last zero bytes at 58. The tests below
    // patch bytes by these positions, so a change of layout here has to be carried into their
    // index arithmetic.
    TBytes bytes(15, 0);
    bytes.push_back(flag);
    bytes.insert(bytes.end(), 20, 0);
    // An empty section still gets an offset: 60, the end of the header, low byte first.
    for (int i = 0; i < 10; ++i) {
        bytes.push_back(60);
        bytes.push_back(0);
    }
    // Low byte first as well: 5000 is 0x1388 and goes in as 0x88, 0x13.
    bytes.push_back(static_cast<std::uint8_t>(offset11));
    bytes.push_back(static_cast<std::uint8_t>(offset11 >> 8));
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

const char* const Warning =
    "This file contains a Symbol Table as 11th section.\n"
    "Lantern does not edit it: it is kept unchanged when the quest is saved.";

} // namespace

TEST_F(CQBNFileHeader, ANewQuestIsWrittenAsSixtyExactBytes) {
    TFakeQuestForm form;
    CQBNFile quest(&form);
    std::string path = PathOf("NEW.QBN");
    quest.Write(path);
    EXPECT_EQ(Get(path), EmptyQuest());
    // Index 0 is section 1, which starts right behind the header. Index 10 is section 11, whose
    // offset stays 0 because a new quest has no symbol table.
    EXPECT_EQ(quest.SectOffset[0], 60);
    EXPECT_EQ(quest.SectOffset[10], 0);
    // One entry means that the quest is there and no temporary file is left beside it.
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(CQBNFileHeader, BuildsElevenSectionsBoundToTheirPages) {
    TFakeQuestForm form;
    CQBNFile quest(&form);
    ASSERT_EQ(quest.Count(), 11u);
    struct TRow {
        std::uint32_t Number;
        const char* Suffix;
        bool* Changed;
        IListBox* List;
    } rows[] = {{1, " Item(s)", &form.Items.Changed, &form.Items.List},
                {4, " NPC(s)", &form.NPCs.Changed, &form.NPCs.List},
                {5, " Location(s)", &form.Locs.Changed, &form.Locs.List},
                {7, " Length(s)", &form.Lens.Changed, &form.Lens.List},
                {8, " Mobs(s)", &form.Mobs.Changed, &form.Mobs.List},
                {9, " Code(s)", &form.Codes.Changed, &form.Codes.List},
                {10, " Flag(s)", &form.Flags.Changed, &form.Flags.List}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Number);
        CQBNBaseSection* s = quest.Section(row.Number);
        EXPECT_EQ(s->TitleSuffix, row.Suffix);
        // Fatal, because the next two lines go through the pointer.
        ASSERT_NE(s->Page(), nullptr);
        // Addresses are compared, not values: two pages in the same state would be equal by value,
        // and a section bound to the wrong page would pass.
        EXPECT_EQ(&s->Page()->Changed, row.Changed);
        EXPECT_EQ(&s->Page()->List, row.List);
        EXPECT_EQ(s->Changes, &quest.Changes());
        EXPECT_EQ(s->Number, row.Number);
        EXPECT_EQ(s->Form(), &form);
        EXPECT_FALSE(s->Shown);
        EXPECT_EQ(s->Current, 0);
    }
    // These sections have no page, and their Form() is null although the quest was given a form.
    // They still share the quest's change tracking.
    for (std::uint32_t number : {2u, 3u, 6u, 11u}) {
        CQBNBaseSection* s = quest.Section(number);
        EXPECT_EQ(s->TitleSuffix, "");
        EXPECT_EQ(s->Form(), nullptr);
        EXPECT_EQ(s->Page(), nullptr);
        EXPECT_EQ(s->Changes, &quest.Changes());
        EXPECT_EQ(s->Number, number);
    }
}

TEST_F(CQBNFileHeader, FormatFaultsAreReportedWithTheirClassAndText) {
    TBytes nonNull = EmptyQuest();
    // Index 14 is the last of the 15 bytes that must be zero; index 15 is already the flag.
    nonNull[14] = 7;
    TBytes flag2 = EmptyQuest(2);
    TBytes flag255 = EmptyQuest(255);
    // Counts only: the null-section check comes before any offset is read.
    const TBytes empty = EmptyQuest();
    // 36 bytes end exactly behind the ten counts, so a reader that went on to the offsets first
    // would fail with an end-of-file class instead of the expected text.
    TBytes section6(empty.begin(), empty.begin() + 36);
    section6[16 + 2 * 5] = 1;
    TBytes section2 = EmptyQuest();
    // This is the high byte, at 19, so the count is 256 with a low byte of 0. A check of the low
    // byte alone would let it through.
    section2[16 + 2 * 1 + 1] = 1;
    TBytes ten(10, 0);
    // Bytes 16 to 19 hold the counts of sections 1 and 2; the third count finds nothing left.
    TBytes twenty(20, 0);
    // Offset 11 takes bytes 56 and 57, so 57 bytes leave it with its low byte alone.
    TBytes cutInOffsets(empty.begin(), empty.begin() + 57);
    TBytes zeroLength;

    struct TCase {
        const char* Name;
        const TBytes& Content;
        const char* Message;
    } cases[] = {
        {"non-null first bytes", nonNull, "EQBNUnexpected : Non-NULL byte in first 15 chars."},
        {"flag 2", flag2, "EQBNUnexpected : Bad Value for 11th section flag2"},
        {"flag 255", flag255, "EQBNUnexpected : Bad Value for 11th section flag255"},
        {"count of section 6", section6, "EQBNUnexpected : Bad value for a null section size."},
        {"count of section 2", section2, "EQBNUnexpected : Bad value for a null section size."},
        {"10 bytes", ten, "EEndOfFile"},
        {"empty file", zeroLength, "EEndOfFile"},
        {"20 bytes: third count cut", twenty, "EFileError"},
        {"cut inside offset 11", cutInOffsets, "EFileError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = Put("bad.qbn", c.Content);
        try {
            CQBNFile quest(path, nullptr);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "opened";
        } catch (const Exception& e) {
            // The message begins with the class name, so catching the base class still tells
            // EEndOfFile from EFileError.
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST_F(CQBNFileHeader, TheTwoBytesAtOffset58AreIgnoredAndWrittenAsZero) {
    TBytes bytes = EmptyQuest();
    bytes[58] = 0xAB;
    bytes[59] = 0xCD;
    CQBNFile quest(Put("in.qbn", bytes), nullptr);
    quest.Write(PathOf("out.qbn"));
    EXPECT_EQ(Get(PathOf("out.qbn")), EmptyQuest());
}

TEST_F(CQBNFileHeader, AMissingFileIsReportedWithItsPath) {
    std::string path = PathOf("A0A00Y07.QBN");
    try {
        CQBNFile quest(path, nullptr);
        FAIL() << "opened a missing file";
    } catch (const EFileError& e) {
        EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
}

TEST_F(CQBNFileHeader, TheSymbolTableWarnsOnceAndSurvivesEverySave) {
    const TBytes table = {'s', 'y', 'm', 0, 1, 2, 0xFF};
    std::string path = Put("SYM.QBN", EmptyQuest(1, 60, table));
    // Has to exist before the quest is opened, since the constructor itself shows the warning.
    TRecordingMessageBox box;
    CQBNFile quest(path, nullptr);
    ASSERT_EQ(box.Shown.size(), 1u);
    EXPECT_EQ(box.Shown[0].Text, Warning);
    EXPECT_EQ(box.Shown[0].Caption, "Warning");
    EXPECT_EQ(box.Shown[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(box.Shown[0].Buttons, TMsgButtons::OK);
    EXPECT_EQ(quest.SymbolTable, table);

    quest.Write(PathOf("SAVED.QBN"));
    // The table starts at 60 in both files because no section holds records, so the whole file can
    // be compared, offset 11 included.
    EXPECT_EQ(Get(PathOf("SAVED.QBN")), Get(path));
    CQBNFile again(PathOf("SAVED.QBN"), nullptr);
    EXPECT_EQ(again.SymbolTable, table);
}

TEST_F(CQBNFileHeader, ASymbolTableOffsetOutsideTheFileKeepsNoBytes) {
    // 5000 lies far behind the end of this 60-byte file. Opening still succeeds, with an empty
    // table.
    CQBNFile quest(Put("SYM.QBN", EmptyQuest(1, 5000)), nullptr);
    EXPECT_TRUE(quest.SymbolTable.empty());
    quest.Write(PathOf("OUT.QBN"));
    // The header now announces the table where it starts: the end of section 10.
    EXPECT_EQ(Get(PathOf("OUT.QBN")), EmptyQuest(1, 60));
}

TEST_F(CQBNFileHeader, AQuestOfMoreRecordsThanTheHeaderCountsIsRefusedBeforeWriting) {
    CQBNFile quest(nullptr);
    // One more than a 2-byte count can hold: 65536 would be stored as 0.
    for (std::uint32_t i = 0; i < 65536; ++i)
        quest.Section(1)->Insert(1, std::make_unique<CQBNUnknownRecord>(nullptr));
    std::string path = Put("KEEP.QBN", {1, 2, 3});
    try {
        quest.Write(path);
        FAIL() << "wrote 65536 records";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), "EFileError : Section 1 (Items) holds 65536 records; a quest file "
                               "holds at most 65535 per section.");
    }
    // The three bytes survive only if the count is checked before the target is replaced.
    EXPECT_EQ(Get(path), (TBytes{1, 2, 3}));
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(CQBNFileHeader, WritingIntoAMissingFolderFailsAndCreatesNothing) {
    CQBNFile quest(nullptr);
    EXPECT_THROW(quest.Write(PathOf("none/X.QBN")), Exception);
    // The missing folder is not created either.
    EXPECT_EQ(Entries(), 0u);
}

// A file-size limit in a child process makes the disk refuse the write half
// way; the quest that was at the path must come out untouched.
TEST_F(CQBNFileHeader, AFailedWriteLeavesThePreviousFileIdentical) {
    // Longer than an empty quest and different in content, so a partial overwrite, a truncation or
    // a full replacement would each show.
    TBytes previous(200, 0x5A);
    std::string path = Put("QUEST.QBN", previous);
    if (!TFileSizeLimit::Available())
        GTEST_SKIP() << NoFileSizeLimit;
    // An empty quest takes 60 bytes, so a limit of 30 stops the write in the middle.
    const int status = ExitStatusWithFileSizeLimit(30, [&] {
        // The child can answer through its exit status alone, so each outcome is turned into a
        // number here and checked in the parent.
        try {
            CQBNFile quest(nullptr);
            quest.Write(path);
            return 1; // reported success
        } catch (const EFileError&) {
            return 0;
        } catch (...) {
            return 2;
        }
    });
    EXPECT_EQ(status, 0) << "1: write reported success, 2: wrong exception class, "
                            "-1: the child did not exit";
    EXPECT_EQ(Get(path), previous);
    EXPECT_EQ(Entries(), 1u) << "a temporary file was left behind";
}

// A header may announce far more records than the file holds; the file then
// fails where its bytes run out, with the class of the field cut there.
TEST_F(CQBNFileHeader, CountsBeyondTheFileFailWhereTheBytesRunOut) {
    auto announcing = [](std::uint32_t section, const TBytes& data) {
        // All ten offsets are 60, so the appended data lies where the announced section is read
        // and no offset needs patching.
        TBytes bytes = EmptyQuest();
        // Sections count from 1: section 4 has its count at bytes 22 and 23.
        bytes[16 + 2 * (section - 1)] = 0xFF; // 65535 records
        bytes[17 + 2 * (section - 1)] = 0xFF;
        bytes.insert(bytes.end(), data.begin(), data.end());
        return bytes;
    };
    // One full mob record of 14 bytes. It has to be accepted, or the reader would never reach the
    // second record, where the cut is.
    TBytes oneMob = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    TBytes oneMobAndIndex = oneMob;
    // The second mob gets its 1-byte index and nothing more.
    oneMobAndIndex.push_back(7);
    struct TCase {
        const char* Name;
        TBytes Content;
        // The class follows the width of the field that is cut: EEndOfFile for one byte,
        // EFileError for a wider one, even if none of its bytes are there. An NPC takes 20 bytes,
        // so 22 end behind the second index, before the 1-byte gender, while 21 split the 2-byte
        // index.
        const char* Message;
    } cases[] = {
        {"items, no bytes: a 2-byte index is cut", announcing(1, {}), "EFileError"},
        {"NPCs, one and an index: the 1-byte gender is cut", announcing(4, TBytes(22, 0)),
         "EEndOfFile"},
        {"NPCs, one and a byte: the index is cut", announcing(4, TBytes(21, 0)), "EFileError"},
        {"mobs, no bytes: the 1-byte index is cut", announcing(8, {}), "EEndOfFile"},
        {"mobs, one and an index: the null short is cut", announcing(8, oneMobAndIndex),
         "EFileError"},
        {"codes, one record's worth of zero bytes: the second is cut", announcing(9, TBytes(87, 0)),
         "EFileError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            CQBNFile quest(Put("many.qbn", c.Content), nullptr);
            ADD_FAILURE() << "opened";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}
