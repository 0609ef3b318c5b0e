// Whole quest files with real records: a valid file read and written back is
// the same bytes, apart from the two header bytes at offset 58 (written 0)
// and the canonical section order; record faults stop the open; quests that
// 16-bit offsets cannot address are refused before anything is written.

#include "CQBNFile.h"

#include "CQBNCharRecord.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "FakeQuestForm.h"
#include "MessageBox.h"
#include "QBNExceptions.h"
#include "QuestBytes.h"

#include <gtest/gtest.h>
#include <memory>

using QuestFile = TempFolderTest;

namespace {

// The texts carry each record's number, as in "Item #9", so comparing the lists checks both how
// many records were read and their order.
std::vector<std::string> ListTexts(const CQBNBaseSection& section) {
    std::vector<std::string> lines;
    for (const CQBNBaseRecord* record : section)
        lines.push_back(record->ListText());
    return lines;
}

// Reads two bytes, low byte first: 0x3C 0x00 gives 60. at() throws if the file is too short, so a
// truncated output fails the test instead of reading past the end.
std::uint16_t ShortAt(const TBytes& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

// The range must lie within bytes; the iterators are not checked.
TBytes Slice(const TBytes& bytes, std::size_t from, std::size_t count) {
    return TBytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                  bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

} // namespace

// The size is a 60-byte header, one Item of 19 bytes and two NPCs of 20: 60 + 19 + 40 = 119.
TEST_F(QuestFile, OneItemAndTwoNPCsMakeThe119BytesOfTheLayout) {
    TFakeQuestForm form;
    CQBNFile quest(&form);
    auto* item = new CQBNItemRecord(&form);
    item->Index = 1;
    item->Type = 2;
    item->Category = 3;
    item->SubCategory = 4;
    // Four different byte values, so that a swapped byte order would show in the file.
    item->Hash = 0x01020304;
    item->MsgID1 = 5;
    item->MsgID2 = 6;
    // The section takes ownership of the raw pointer here. Insert positions count from 1.
    quest.Section(1)->Insert(1, std::unique_ptr<CQBNBaseRecord>(item));
    quest.Section(4)->Insert(1, quest.Section(4)->NewRecord());
    auto* second = new CQBNCharRecord(&form);
    second->Index = 2;
    second->Gender = 1;
    quest.Section(4)->Insert(2, std::unique_ptr<CQBNBaseRecord>(second));

    const std::string path = PathOf("A0A00Y07.QBN");
    quest.Write(path);
    const TBytes bytes = Get(path);
    ASSERT_EQ(bytes.size(), 119u);
    const std::uint16_t counts[10] = {1, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    // Section 1 starts right after the header at 60 and section 4 at 60 + 19 = 79. Sections
    // without records get the end of the file, 119, and the eleventh entry stays 0 here.
    const std::uint16_t offsets[11] = {60, 119, 119, 79, 119, 119, 119, 119, 119, 119, 0};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(ShortAt(bytes, 16 + 2 * k), counts[k]) << "count " << k + 1;
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(ShortAt(bytes, 36 + 2 * k), offsets[k]) << "offset " << k + 1;
    EXPECT_EQ(ShortAt(bytes, 58), 0);
    EXPECT_EQ(Slice(bytes, 60, 19), Sample::Item());
    // Byte 2 is the Gender, which is 0xFF in a record from NewRecord until it is set; the second
    // NPC has 1 there.
    EXPECT_EQ(Slice(bytes, 79, 20), Cat({{0, 0, 0xFF}, TBytes(17, 0)}));
    EXPECT_EQ(Slice(bytes, 99, 20), Cat({{2, 0, 1}, TBytes(17, 0)}));

    CQBNFile again(path, &form);
    EXPECT_EQ(ListTexts(*again.Section(1)), (std::vector<std::string>{"Item #1"}));
    EXPECT_EQ(ListTexts(*again.Section(4)), (std::vector<std::string>{"NPC #0", "NPC #2"}));
    auto* read = static_cast<CQBNItemRecord*>(again.Section(1)->Get(1));
    EXPECT_EQ(read->Hash, 0x01020304u);
    // Records read from a file get the form that was given to the quest.
    EXPECT_EQ(read->Form, &form);
    EXPECT_EQ(static_cast<CQBNCharRecord*>(again.Section(4)->Get(2))->Gender, 1);
    again.Write(PathOf("AGAIN.QBN"));
    EXPECT_EQ(Get(PathOf("AGAIN.QBN")), bytes);
}

TEST_F(QuestFile, AValidFileIsWrittenBackByteForByte) {
    TQuestImage everyKind = EveryKind();

    TQuestImage several;
    for (std::uint16_t i = 0; i < 3; ++i)
        several.Add(1, Patched(Sample::Item(), 0, LE(i, 2)));
    several.Add(4, Sample::NPC()).Add(4, Patched(Sample::NPC(), 2, {0x8C}));
    several.Add(5, Sample::Location()).Add(5, Patched(Sample::Location(), 3, {0}));
    several.Add(7, Sample::Length()).Add(7, TBytes(33, 0));
    // 5 is left out because a Mob with that Unknown1 is refused on reading, as is one with 0.
    for (std::uint8_t u : {1, 2, 3, 4, 6})
        several.Add(8, Patched(Sample::Mob(), 4, {u, 0}));
    several.Add(9, Sample::Code()).Add(9, Patched(Sample::Code(), 0, {0xFF, 0xFF, 0xFF, 0xFF}));
    // Fills the four Flags with 0x3F, 0x7F, 0xBF and 0xFF.
    for (int i = 0; i < 4; ++i)
        several.Add(10, TBytes(8, static_cast<std::uint8_t>(0x40 * i + 0x3F)));

    TQuestImage codeCounts;
    // Bytes 4 and 5 hold SubCount. A Code has room for five sub-records, yet counts of 9 and 65535
    // must survive unchanged too.
    codeCounts.Add(9, Patched(Sample::Code(), 4, {0, 0}))
        .Add(9, Patched(Sample::Code(), 4, {9, 0}))
        .Add(9, Patched(Sample::Code(), 4, {0xFF, 0xFF}));

    // Sub-records above SubCount and every Extra hold arbitrary bytes.
    TQuestImage codeCarried;
    TBytes subs;
    // 75 bytes are five sub-records of 15. The formula gives varied bytes, 0xA5 then 0x80 and so
    // on, so a lost or moved one is noticed.
    for (int i = 0; i < 75; ++i)
        subs.push_back(static_cast<std::uint8_t>(0xA5 ^ (i * 37)));
    codeCarried.Add(9, Sample::Code(0x45, 1, subs, 0x0102, 0x03040506))
        .Add(9, Sample::Code(0x46, 5, subs, 0xFFFF, 0xFFFFFFFF));

    TQuestImage outsideLists;
    outsideLists.Add(4, Patched(Sample::NPC(), 2, {0x05})).Add(8, Patched(Sample::Mob(), 3, {200}));

    TQuestImage symbolTable = EveryKind();
    symbolTable.Flag = 1;
    symbolTable.SymbolTable = {'S', 'Y', 'M', 0, 0xFF, 0x10, 0x20};

    TQuestImage empty;

    TQuestImage emptySymbolTable;
    // The flag is set but no bytes follow, which still opens and still brings the warning.
    emptySymbolTable.Flag = 1;

    // Image is a reference, so the quests above must stay alive and unmoved while the cases run.
    struct TCase {
        const char* Name;
        const TQuestImage& Image;
    } cases[] = {
        {"empty quest", empty},
        {"one record of every kind", everyKind},
        {"several records of every kind", several},
        {"Code SubCount 0, 9 and 65535", codeCounts},
        {"Code Extra and unused sub-records", codeCarried},
        {"codes outside the value lists", outsideLists},
        {"symbol table after the records", symbolTable},
        {"empty symbol table", emptySymbolTable},
    };
    // Lives outside the loop to collect the warnings of all cases; the two images with Flag 1
    // account for the two expected at the end.
    TRecordingMessageBox box;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQuestImage input = c.Image;
        const TBytes expected = input.Canonical();
        // Set only after expected was taken, so the input differs from it in these two bytes and
        // the output proves that they are written as 0.
        input.Byte58 = 0xCDAB;
        TFakeQuestForm form;
        CQBNFile quest(Put("IN.QBN", input.Canonical()), &form);
        EXPECT_EQ(quest.SymbolTableFlag, input.Flag);
        for (int number = 1; number <= 10; ++number)
            EXPECT_EQ(quest.Section(static_cast<std::uint32_t>(number))->Count(),
                      input.Sections[number - 1].Count);
        quest.Write(PathOf("OUT.QBN"));
        EXPECT_EQ(Get(PathOf("OUT.QBN")), expected);
    }
    EXPECT_EQ(box.Shown.size(), 2u) << "one warning per symbol-table file";
}

// The two bytes at offset 58 are never read, so a header without them still
// opens; it is written with them.
TEST_F(QuestFile, AHeaderMissingItsLastTwoBytesOpensAsAnEmptyQuest) {
    // An empty quest is just the 60-byte header, so taking 58 bytes removes exactly the last two.
    const TBytes full = TQuestImage{}.Canonical();
    CQBNFile quest(Put("SHORT.QBN", Slice(full, 0, 58)), nullptr);
    quest.Write(PathOf("OUT.QBN"));
    EXPECT_EQ(Get(PathOf("OUT.QBN")), full);
}

// Sections stored in any order, with gaps, and the empty sections' offsets
// pointing beyond the file, come back in number order without the gaps.
TEST_F(QuestFile, SectionsInAnyOrderAreWrittenBackCanonically) {
    TQuestImage image = EveryKind();
    image.Add(1, Patched(Sample::Item(), 0, {9, 0})).Add(10, TBytes(8, 0xAA));
    const TBytes shuffled = image.Laid({10, 9, 3, 8, 7, 6, 5, 4, 2, 1}, 5, false);
    // Makes sure the input is not already in canonical order, where the test would prove nothing.
    ASSERT_NE(shuffled, image.Canonical());
    CQBNFile quest(Put("SHUFFLED.QBN", shuffled), nullptr);
    EXPECT_EQ(ListTexts(*quest.Section(1)), (std::vector<std::string>{"Item #1", "Item #9"}));
    quest.Write(PathOf("OUT.QBN"));
    EXPECT_EQ(Get(PathOf("OUT.QBN")), image.Canonical());
    // Write renews SectOffset: section 1 now starts right after the header, though section 10 came
    // first in the file that was read.
    EXPECT_EQ(quest.SectOffset[0], 60);
    EXPECT_EQ(quest.SectOffset[1], quest.SectOffset[6]);
}

// A fault in any record ends the open with that record's message, also when
// earlier sections were read without fault.
TEST_F(QuestFile, ARecordFaultOrACutStopsTheWholeOpen) {
    TQuestImage badItem = EveryKind();
    // Bytes 11 to 14 of an Item must be zero. The message ends with the value found, here 1.
    badItem.Sections[0].Records = Patched(Sample::Item(), 11, {1, 0, 0, 0});
    TQuestImage badMob = EveryKind();
    badMob.Sections[7].Records = Patched(Sample::Mob(), 4, {5, 0});
    TQuestImage badLocation = EveryKind();
    badLocation.Sections[4].Records = Patched(Sample::Location(), 3, {3});

    // Only Items and NPCs, so the NPC is last and a cut falls inside it.
    TQuestImage itemAndNPC;
    itemAndNPC.Add(1, Sample::Item()).Add(4, Sample::NPC());
    const TBytes whole = itemAndNPC.Canonical();
    // The NPC follows the header and the one Item of 19 bytes, so it starts at 79.
    const std::size_t npc = 60 + 19;
    auto cut = [&](std::size_t length) { return Slice(whole, 0, length); };

    // A section that starts beyond the end of the file.
    TQuestImage lostFlag;
    lostFlag.Add(10, Sample::Flag());
    // 36 + 2 * 9 = 54 is where the header holds the offset of section 10. The file has only 68
    // bytes, so 5000 lies far beyond its end.
    TBytes lostFlagBytes = Patched(lostFlag.Canonical(), 36 + 2 * 9, LE(5000, 2));

    // Code cut inside sub-record 3's Not, then inside its SectKind.
    TQuestImage code;
    code.Add(9, Sample::Code());
    const TBytes codeBytes = code.Canonical();
    // A Code has 6 bytes before its sub-records of 15 bytes each, so the third starts at 60 + 6 +
    // 30 = 96.
    const std::size_t sub3 = 60 + 6 + 2 * 15;

    // The expected text depends on the field that is cut: a single byte missing at the end gives
    // EEndOfFile, while a wider field gives EFileError, even when none of its bytes are left, as
    // before the NPC's Group.
    struct TCase {
        const char* Name;
        TBytes Bytes;
        const char* Message;
    } cases[] = {
        {"Item NullBytes", badItem.Canonical(),
         "EQBNUnexpected : Null Bytes not null in ItemRecord: 1"},
        {"Mob Unknown1 after valid sections", badMob.Canonical(),
         "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 5"},
        {"Location General", badLocation.Canonical(),
         "EQBNUnexpected : Unknown General field in Location Record: 3"},
        {"cut inside the NPC's Face", cut(npc + 3), "EEndOfFile"},
        {"cut inside the NPC's Group", cut(npc + 7), "EFileError"},
        {"cut before the NPC's Group", cut(npc + 6), "EFileError"},
        {"cut inside the Item's Category", cut(60 + 4), "EFileError"},
        {"cut at the Item's Type", cut(60 + 2), "EEndOfFile"},
        {"Flag section beyond the end", lostFlagBytes, "EFileError"},
        {"cut at a Code's Not", Slice(codeBytes, 0, sub3), "EEndOfFile"},
        {"cut inside a Code's SectKind", Slice(codeBytes, 0, sub3 + 6), "EFileError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeQuestForm form;
        try {
            CQBNFile quest(Put("BAD.QBN", c.Bytes), &form);
            // Does not leave the test as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "opened";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

// 60 + 3445 * 19 + 20 ends exactly at 65535, the last offset a header holds;
// 3449 Items end at 65591.
TEST_F(QuestFile, AQuestEndingBeyondOffset65535IsRefusedBeforeWriting) {
    CQBNFile fits(nullptr);
    fits.Section(1)->SetSize(3445);
    fits.Section(4)->SetSize(1);
    const std::string fitsPath = PathOf("FITS.QBN");
    fits.Write(fitsPath);
    EXPECT_EQ(Get(fitsPath).size(), 65535u);
    CQBNFile fitsAgain(fitsPath, nullptr);
    EXPECT_EQ(fitsAgain.Section(1)->Count(), 3445u);
    // Section 4 starts at 60 + 65455 = 65515, and its one NPC of 20 bytes brings the end to 65535.
    EXPECT_EQ(fitsAgain.SectOffset[3], 60 + 3445 * 19);

    CQBNFile tooLong(nullptr);
    tooLong.Section(1)->SetSize(3449);
    // An existing file at the target shows whether the refused write touched it.
    const std::string path = Put("KEEP.QBN", {7, 7, 7});
    try {
        tooLong.Write(path);
        FAIL() << "wrote a quest ending beyond 65535";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), "EFileError : Section 1 (Items) would end at offset 65591, beyond "
                               "the 65535 bytes a quest file can address.");
    }
    EXPECT_EQ(Get(path), (TBytes{7, 7, 7}));
    // The two entries are FITS.QBN and KEEP.QBN.
    EXPECT_EQ(Entries(), 2u) << "a temporary file was left behind";

    // One byte too many, in the last section.
    fits.Section(10)->SetSize(1);
    EXPECT_THROW(fits.Write(PathOf("OVER.QBN")), EFileError);
}

TEST_F(QuestFile, DeletingAnItemShrinksTheCountAndMovesLaterSections) {
    TQuestImage image;
    for (std::uint16_t i = 1; i <= 3; ++i)
        image.Add(1, Patched(Sample::Item(), 0, LE(i, 2)));
    image.Add(4, Sample::NPC()).Add(10, Sample::Flag());
    const std::string path = Put("IN.QBN", image.Canonical());
    CQBNFile quest(path, nullptr);
    std::uint16_t before[11];
    // Copied before the write, which replaces SectOffset with the new layout.
    std::copy(std::begin(quest.SectOffset), std::end(quest.SectOffset), before);
    // Positions count from 1, so this takes out the Item whose number is 2.
    quest.Section(1)->Remove(2);
    quest.Write(PathOf("OUT.QBN"));

    const TBytes out = Get(PathOf("OUT.QBN"));
    EXPECT_EQ(ShortAt(out, 16), 2);
    EXPECT_EQ(ShortAt(out, 36), 60);
    // Starts at section 2, since section 1 stays at 60. The others move down by one Item of 19
    // bytes: section 4 from 117 to 98, section 10 from 137 to 118.
    for (int k = 1; k < 10; ++k)
        EXPECT_EQ(ShortAt(out, 36 + 2 * k), before[k] - 19) << "offset " << k + 1;
    // Rebuilds the expected quest with Items 1 and 3 only, so that the surviving records are
    // compared as well as the offsets.
    image.Sections[0] = {};
    image.Add(1, Patched(Sample::Item(), 0, {1, 0})).Add(1, Patched(Sample::Item(), 0, {3, 0}));
    EXPECT_EQ(out, image.Canonical());
}

// A record edited on its page is written as edited, unchecked.
TEST_F(QuestFile, ARecordTakenFromThePageIsWrittenAsEdited) {
    TQuestImage image;
    image.Add(8, Sample::Mob());
    TFakeQuestForm form;
    CQBNFile quest(Put("IN.QBN", image.Canonical()), &form);
    CQBNBaseRecord* mob = quest.Section(8)->Get(1);
    // Fills the page first, because GetFromForm takes the page's values back into the record: only
    // Unknown1 may differ afterwards.
    mob->PutToForm();
    form.MobUnknown1.Value = 0;
    mob->GetFromForm();
    quest.Write(PathOf("OUT.QBN"));

    image.Sections[7].Records = Patched(Sample::Mob(), 4, {0, 0});
    EXPECT_EQ(Get(PathOf("OUT.QBN")), image.Canonical());
    try {
        // The check belongs to reading, so the 0 that Write accepted is refused when the file is
        // opened again.
        CQBNFile again(PathOf("OUT.QBN"), &form);
        FAIL() << "read back a Mob with Unknown1 0";
    } catch (const EQBNUnexpected& e) {
        EXPECT_EQ(e.Message(), "EQBNUnexpected : Unknown value for Unknown 1 in Mob Record: 0");
    }
}
