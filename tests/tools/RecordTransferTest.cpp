// Records moved between quests: what Copy with references takes, what Paste
// renumbers and rewires, renumbering with every reference, the clipboard's
// JSON form, and, for random quests, references that still reach the same
// records after a trip to another quest and back.

#include "CQBNFile.h"
#include "CQBNHistory.h"
#include "CQuestReferences.h"
#include "MessageBox.h"
#include "QuestRecordTransfer.h"
#include "QuestRecordsJson.h"
#include "QuestSections.h"
#include "RandomQuest.h"
#include "RecordBytes.h"
#include "model/FakeQuestForm.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include <random>
#include <set>

namespace {

// Section numbers as passed to Section, Ref and the selections. Two ways of counting meet in these
// tests: selections, paste places and At give ranks from 0, while Get, Insert and
// CQuestReferences::Target count from 1, which is where the + 1 terms come from.
constexpr std::uint32_t Items = 1, NPCs = 4, Locs = 5, Codes = 9, Flags = 10;

// Appends a record by inserting it at Count() + 1, so in an empty section it becomes number 1. R
// must be the record class of that section, because the static_cast is not checked. The raw
// pointer is taken before the move, since fresh is empty afterwards and the section owns the
// record.
template <class R> R& Add(CQBNFile& quest, std::uint32_t section, std::uint32_t index) {
    CQBNBaseSection& records = *quest.Section(section);
    std::unique_ptr<CQBNBaseRecord> fresh = records.NewRecord();
    auto* record = static_cast<R*>(fresh.get());
    records.Insert(records.Count() + 1, std::move(fresh));
    // Code records have no Index, so for them the index argument is dropped. For the others the
    // cast narrows to the field's own width; Locations have 8 bits, so their callers stay within 0
    // to 255.
    if constexpr (requires { record->Index; })
        record->Index = static_cast<decltype(R::Index)>(index);
    return *record;
}

// Builds a reference the way a file holds it: the Index stands whole in SectIndex, and its low
// byte again under the section's code in SectNumber. For Index 0x0107 the word ends in 07 while
// SectIndex keeps 0x0107, so a test that compares with Ref checks both places at once.
CQBNSubRecord Ref(std::uint32_t section, std::uint32_t index) {
    const auto code = static_cast<std::uint32_t>(SectionKind(section)->SubRecordCode);
    return {0, code << 8 | (index & 0xFF), static_cast<std::uint16_t>(code), index, 0};
}

// A sub-record that names no record: the value sits in the field where Ref puts the Index, and
// ConstantSectNumber tells the two apart.
CQBNSubRecord Constant(std::uint32_t value) {
    return {0, ConstantSectNumber, 0, value, 0};
}

// SubCount is the length of the list, and slots past it stay as NewRecord left them. The list must
// fit SubRecords, since nothing bounds k.
CQBNMsgRecord& AddCode(CQBNFile& quest, std::initializer_list<CQBNSubRecord> subs,
                       std::uint32_t type = 0) {
    auto& code = Add<CQBNMsgRecord>(quest, Codes, 0);
    code.RecordType = type;
    code.SubCount = static_cast<std::uint16_t>(subs.size());
    int k = 0;
    for (const CQBNSubRecord& sub : subs)
        code.SubRecords[k++] = sub;
    return code;
}

// Casting to a reference makes a wrong section or class throw std::bad_cast, so the test fails
// there instead of reading a record as the wrong type.
template <class R> R& At(CQBNFile& quest, std::uint32_t section, std::uint32_t rank) {
    return dynamic_cast<R&>(*quest.Section(section)->Get(rank + 1));
}

// A guard with the States and Items his Codes use:
//   NPCs 1, 2; Items 3; Locations 4; Flags 5
//   Code 0: NPC 1, Flag 5    Code 1: Item 3, NPC 1    Code 2: Location 4, NPC 2
// With a form, the quest's pages are the fake window's and its undo history
// records steps.
std::unique_ptr<CQBNFile> Guard(IQuestForm* form = nullptr) {
    // Insertion order gives the ranks: NPC 1 is rank 0 and NPC 2 rank 1. The quest has 8 records,
    // 5 with an Index and 3 Codes, and the counts expected in the tests rest on that.
    auto quest = std::make_unique<CQBNFile>(form);
    Add<CQBNCharRecord>(*quest, NPCs, 1);
    Add<CQBNCharRecord>(*quest, NPCs, 2);
    Add<CQBNItemRecord>(*quest, Items, 3);
    Add<CQBNLocRecord>(*quest, Locs, 4);
    Add<CQBNFlagRecord>(*quest, Flags, 5);
    AddCode(*quest, {Ref(NPCs, 1), Ref(Flags, 5)}, 10);
    AddCode(*quest, {Ref(Items, 3), Ref(NPCs, 1)}, 11);
    AddCode(*quest, {Ref(Locs, 4), Ref(NPCs, 2), Constant(7)}, 12);
    return quest;
}

std::vector<std::uint8_t> AllBytes(CQBNFile& quest) {
    return quest.Bytes();
}

} // namespace

TEST(RecordTransfer, CopyWithReferencesTakesTheUsersAndWhatTheyNameOneRoundEach) {
    struct TCase {
        const char* Name;
        TRecordSelection Selected;
        TRecordSelection Expected;
    };
    // NPC rank 0 is used by Codes 0 and 1, which bring Flag 5 and Item 3. Item 3 brings Code 1 and
    // through it NPC 1, but the search does not turn back from NPC 1 to Code 0. Locations rank 0
    // with Flags rank 0 brings Codes 2 and 0, and with them both NPCs. An empty list of ranks
    // gives an empty selection, not a Flags entry without ranks.
    const std::vector<TCase> cases{
        {"an NPC: the Codes that use him and what they name",
         {{NPCs, {0}}},
         {{Items, {0}}, {NPCs, {0}}, {Codes, {0, 1}}, {Flags, {0}}}},
        {"an Item: its Code and the NPC it names, not that NPC's other Codes",
         {{Items, {0}}},
         {{Items, {0}}, {NPCs, {0}}, {Codes, {1}}}},
        {"a Code: what it names, not the other users of those",
         {{Codes, {2}}},
         {{NPCs, {1}}, {Locs, {0}}, {Codes, {2}}}},
        {"a record no Code uses comes alone", {{Flags, {}}}, {}},
        {"several sections at once",
         {{Locs, {0}}, {Flags, {0}}},
         {{NPCs, {0, 1}}, {Locs, {0}}, {Codes, {0, 2}}, {Flags, {0}}}},
    };
    auto quest = Guard();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WithReferences(*quest, c.Selected), c.Expected);
    }
    // A record with no users: itself only.
    Add<CQBNFlagRecord>(*quest, Flags, 6);
    // Flag 5 holds rank 0, so rank 1 is the new Flag 6.
    EXPECT_EQ(WithReferences(*quest, {{Flags, {1}}}), (TRecordSelection{{Flags, {1}}}));
}

TEST(RecordTransfer, PasteGivesClashingIndexesFreeOnesAndRewiresTheCopiedReferences) {
    auto source = Guard();
    // Into a quest that has NPC 1 and Flag 9 already.
    CQBNFile target(nullptr);
    // Only the NPC clashes with what is pasted; Flag 9 leaves Index 5 free, which shows that a
    // paste renumbers on a clash and not as a matter of course.
    Add<CQBNCharRecord>(target, NPCs, 1);
    Add<CQBNFlagRecord>(target, Flags, 9);
    // The five records are NPC 1, the Codes 0 and 1 that use him, Flag 5 and Item 3.
    const auto records = ExtractRecords(*source, WithReferences(*source, {{NPCs, {0}}}));
    ASSERT_EQ(RecordCount(*records), 5u);
    EXPECT_EQ(PasteRecords(target, *records, NPCs, "Paste"), 5u);

    // The pasted NPC 1 clashed: one above the highest, 2; Flag 5 kept its own.
    ASSERT_EQ(target.Section(NPCs)->Count(), 2u);
    // No place is passed, so the pasted NPC lands ahead of the one already there and takes rank 0.
    EXPECT_EQ(At<CQBNCharRecord>(target, NPCs, 0).Index, 2) << "pasted before the current line";
    EXPECT_EQ(At<CQBNCharRecord>(target, NPCs, 1).Index, 1);
    EXPECT_EQ(At<CQBNFlagRecord>(target, Flags, 0).Index, 5);
    EXPECT_EQ(At<CQBNItemRecord>(target, Items, 0).Index, 3);

    const CQBNMsgRecord& guard = At<CQBNMsgRecord>(target, Codes, 0);
    EXPECT_EQ(guard.SubRecords[0], Ref(NPCs, 2)) << "the word's low byte follows the Index";
    EXPECT_EQ(guard.SubRecords[1], Ref(Flags, 5));
    const CQBNMsgRecord& item = At<CQBNMsgRecord>(target, Codes, 1);
    EXPECT_EQ(item.SubRecords[0], Ref(Items, 3));
    EXPECT_EQ(item.SubRecords[1], Ref(NPCs, 2));

    // Every pasted reference reaches a pasted record.
    const CQuestReferences references(target);
    // Target counts Codes and sub-records from 1. The target had no Codes before, so numbers 1 and
    // 2 are the pasted ones, each with two references.
    for (std::uint32_t code = 1; code <= 2; ++code)
        for (int sub = 1; sub <= 2; ++sub)
            EXPECT_EQ(references.Target(code, sub).Kind, CQuestReferences::TKind::Found);
}

TEST(RecordTransfer, PasteLeavesWhatItDoesNotOwn) {
    CQBNFile source(nullptr);
    Add<CQBNCharRecord>(source, NPCs, 1);
    // SubCount becomes 3, so the slot filled below at position 3 lies just above it. NPC 8 does
    // not exist in the source. The returned reference is kept to edit the record in its section
    // before it is extracted.
    CQBNMsgRecord& code = AddCode(source, {Ref(NPCs, 1), Ref(NPCs, 1), Ref(NPCs, 8)});
    // A word whose low byte is not the Index's, as a file may hold it.
    code.SubRecords[1].SectNumber = 0x0377;
    // Above SubCount: carried, not a reference.
    code.SubRecords[3] = Ref(NPCs, 1);
    CQBNFile target(nullptr);
    Add<CQBNCharRecord>(target, NPCs, 1);

    // The ranks are given by hand, without WithReferences, so exactly one NPC and one Code travel.
    // NPC 1 clashes and becomes 2.
    PasteRecords(target, *ExtractRecords(source, {{NPCs, {0}}, {Codes, {0}}}), NPCs, "Paste");
    const CQBNMsgRecord& pasted = At<CQBNMsgRecord>(target, Codes, 0);
    EXPECT_EQ(pasted.SubRecords[0], Ref(NPCs, 2));
    // The reference is rewired by its SectIndex even though the word's low byte 0x77 does not
    // match the old Index 1; just the word is left alone.
    EXPECT_EQ(pasted.SubRecords[1].SectIndex, 2u);
    EXPECT_EQ(pasted.SubRecords[1].SectNumber, 0x0377u) << "an odd word keeps its low byte";
    EXPECT_EQ(pasted.SubRecords[2], Ref(NPCs, 8)) << "a record not pasted keeps its value";
    EXPECT_EQ(pasted.SubRecords[3], Ref(NPCs, 1)) << "above SubCount nothing is rewired";
}

TEST(RecordTransfer, PasteOfDuplicateIndexesRenumbersAllButTheFirst) {
    CQBNFile source(nullptr);
    Add<CQBNLocRecord>(source, Locs, 4);
    Add<CQBNLocRecord>(source, Locs, 4);
    // In the source this reference fits both Locations. After the paste it must name the first,
    // which keeps Index 4, while the second gets 5, one above the highest.
    AddCode(source, {Ref(Locs, 4)});
    CQBNFile target(nullptr);
    // A whole quest serves as the records to paste, without going through ExtractRecords.
    PasteRecords(target, source, Codes, "Paste");
    EXPECT_EQ(At<CQBNLocRecord>(target, Locs, 0).Index, 4);
    EXPECT_EQ(At<CQBNLocRecord>(target, Locs, 1).Index, 5);
    EXPECT_EQ(At<CQBNMsgRecord>(target, Codes, 0).SubRecords[0], Ref(Locs, 4));
}

TEST(RecordTransfer, RefusedPastesChangeNothing) {
    struct TCase {
        const char* Name;
        std::function<void(CQBNFile&, CQBNFile&)> Build;
        const char* Message;
    };
    // Each Build fills the target and the records so that exactly one limit is hit. In the first
    // case the target alone takes 60 + 3440 * 19 = 65420 bytes; six more Items would make 65534
    // and still fit, the seventh goes over.
    const std::vector<TCase> cases{
        {"past the 65535 bytes a file addresses",
         [](CQBNFile& target, CQBNFile& records) {
             // 60 + 3447 * 19 = 65553: 18 bytes too many.
             for (int k = 0; k < 3440; ++k)
                 Add<CQBNItemRecord>(target, Items, static_cast<std::uint32_t>(k));
             // Indexes 0 to 6 are also taken in the target, yet the expected message is about the
             // size.
             for (int k = 0; k < 7; ++k)
                 Add<CQBNItemRecord>(records, Items, static_cast<std::uint32_t>(k));
         },
         "Pasting 7 records would make the quest 65553 bytes long; a quest file holds at most "
         "65535."},
        {"no free Index left",
         [](CQBNFile& target, CQBNFile& records) {
             // All 256 values of the 8-bit Index are in use, so Location 9 clashes and has nowhere
             // to go.
             for (std::uint32_t k = 0; k < 256; ++k)
                 Add<CQBNLocRecord>(target, Locs, k);
             // This Item could be pasted on its own. It is here so that the byte comparison would
             // show a paste that stopped halfway, with the Item in and the Location refused.
             Add<CQBNItemRecord>(records, Items, 1);
             Add<CQBNLocRecord>(records, Locs, 9);
         },
         "No free Index is left among the Locations."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CQBNFile target(nullptr), records(nullptr);
        c.Build(target, records);
        // The history watches the target from after it was built, so CanUndo can only become true
        // through the paste.
        CQBNHistory history(target);
        const std::vector<std::uint8_t> before = AllBytes(target);
        try {
            PasteRecords(target, records, Items, "Paste");
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // bytes and the history are still compared and the next case still runs.
            ADD_FAILURE() << "pasted";
        } catch (const ERecordTransfer& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        EXPECT_EQ(AllBytes(target), before);
        EXPECT_FALSE(history.CanUndo());
    }
    // Exactly at the limit it pastes.
    CQBNFile target(nullptr), records(nullptr);
    // The target again starts at 65420 bytes, which leaves 115; the three 14-byte records below
    // take 42 of them.
    for (int k = 0; k < 3440; ++k)
        Add<CQBNItemRecord>(target, Items, static_cast<std::uint32_t>(k));
    Add<CQBNMobRecord>(records, 8, 1);
    Add<CQBNMobRecord>(records, 8, 2);
    Add<CQBNMobRecord>(records, 8, 3); // 60 + 3440 * 19 + 3 * 14 = 65462
    EXPECT_EQ(PasteRecords(target, records, Items, "Paste"), 3u);
    EXPECT_LE(AddressedBytes(target), 65535u);
}

TEST(RecordTransfer, APasteIsOneUndoStepOverEverySection) {
    auto source = Guard();
    TFakeQuestForm form;
    auto target = Guard(&form);
    // Attached after Guard has filled the quest, so building it leaves no steps and the paste is
    // the first one counted.
    CQBNHistory history(*target);
    const std::vector<std::uint8_t> before = AllBytes(*target);
    // Place 1 for the NPCs means after the first one, rank 0. All 8 pasted records meet their own
    // twins in the target, so each one with an Index must be renumbered.
    PasteRecords(*target, *source, NPCs, "Paste 8 records", {{NPCs, 1}});
    EXPECT_EQ(RecordCount(*target), 16u);
    EXPECT_EQ(At<CQBNCharRecord>(*target, NPCs, 0).Index, 1) << "the place given is kept";
    // Pasted NPC 1 clashes, and the highest NPC in the target is 2, so he becomes 3.
    EXPECT_EQ(At<CQBNCharRecord>(*target, NPCs, 1).Index, 3);
    EXPECT_EQ(target->Section(NPCs)->Current, 1);
    // The paste touches five sections, but a single Undo has to take back all of them together,
    // and a single Redo has to bring the same bytes again.
    ASSERT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(history.UndoCaption(), "Paste 8 records");
    const std::vector<std::uint8_t> after = AllBytes(*target);
    history.Undo();
    EXPECT_EQ(AllBytes(*target), before);
    history.Redo();
    EXPECT_EQ(AllBytes(*target), after);
}

TEST(RecordTransfer, RenumberingTakesTheReferencesThatNameTheRecordAlone) {
    TFakeQuestForm form;
    auto quest = Guard(&form);
    // A second NPC 2 makes Code 2's reference to NPC 2 ambiguous.
    Add<CQBNCharRecord>(*quest, NPCs, 2);
    CQBNHistory history(*quest);
    const std::vector<std::uint8_t> before = AllBytes(*quest);

    // The new Index is wider than a byte, so the two Codes must carry 0x0107 in SectIndex and only
    // 07 in the word. Flag 5 in Code 0 must stay as it was.
    RenumberRecord(*quest, NPCs, 0, 0x0107, "Change Index of NPC 1");
    EXPECT_EQ(At<CQBNCharRecord>(*quest, NPCs, 0).Index, 0x0107);
    EXPECT_EQ(At<CQBNMsgRecord>(*quest, Codes, 0).SubRecords[0], Ref(NPCs, 0x0107));
    EXPECT_EQ(At<CQBNMsgRecord>(*quest, Codes, 1).SubRecords[1], Ref(NPCs, 0x0107));
    EXPECT_EQ(At<CQBNMsgRecord>(*quest, Codes, 0).SubRecords[1], Ref(Flags, 5));

    // Rank 1 is the first NPC 2. Once it is 9, the unchanged reference in Code 2 names the
    // remaining NPC 2 alone.
    RenumberRecord(*quest, NPCs, 1, 9, "Change Index of NPC 2");
    EXPECT_EQ(At<CQBNMsgRecord>(*quest, Codes, 2).SubRecords[1], Ref(NPCs, 2))
        << "shared with the other NPC 2, it stays";

    ASSERT_EQ(history.UndoCount(), 2u);
    history.Undo();
    history.Undo();
    EXPECT_EQ(AllBytes(*quest), before);

    // The same Index is no change at all.
    RenumberRecord(*quest, NPCs, 0, 1, "Change Index of NPC 1");
    EXPECT_EQ(history.UndoCount(), 0u);
}

TEST(RecordTransfer, RenumberingRefusals) {
    struct TCase {
        const char* Name;
        std::uint32_t Section;
        std::uint32_t Rank;
        std::uint32_t Index;
        const char* Message;
    };
    // NPC rank 0 asks for the Index held by rank 1; 0x100 is the first value that 8 bits cannot
    // hold; Codes have no Index to change.
    const std::vector<TCase> cases{
        {"used by another", NPCs, 0, 2, "Index 0x0002 is already used by NPC 2."},
        {"one byte wide", Locs, 0, 0x100,
         "Index 0x00000100 does not fit the 8-bit Index of the "
         "Locations."},
        {"no Index", Codes, 0, 1, "The Codes have no Index."},
    };
    // One quest serves every case, which works because each refusal must leave its bytes as they
    // were.
    auto quest = Guard();
    const std::vector<std::uint8_t> before = AllBytes(*quest);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            RenumberRecord(*quest, c.Section, c.Rank, c.Index, "Change Index");
            ADD_FAILURE() << "renumbered";
        } catch (const ERecordTransfer& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        EXPECT_EQ(AllBytes(*quest), before);
    }
}

TEST(RecordsJson, HoldsOnlyTheCopiedSectionsAndComesBackWhole) {
    auto source = Guard();
    const auto records = ExtractRecords(*source, {{NPCs, {1}}, {Codes, {2}}});
    const TJson document = ExportRecords(*records, "A0A00Y07");
    std::vector<std::string> keys;
    // Expecting Version before Content shows that the document keeps the order in which fields
    // were added, since sorted keys would come the other way round.
    for (auto it = document.begin(); it != document.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Version", "Content", "Source", "NPCs", "Codes"}));
    EXPECT_EQ(document["Content"], RecordsMarker);

    const auto back = ImportRecords(document.dump(2));
    EXPECT_EQ(back->Bytes(), records->Bytes());
    // A whole export is records too.
    const auto whole = ImportRecords(ExportQuest(*source, "A0A00Y07").dump());
    EXPECT_EQ(whole->Bytes(), source->Bytes());
}

TEST(RecordsJson, RefusesWhatIsNotRecords) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Lantern", "not a JSON document"},
        {"[1, 2]", "not a JSON object"},
        {R"({"Version": 1, "Content": "something else"})", "$.Content: not \"Lantern"},
        {R"({"Version": 1, "Content": "Lantern quest records", "NPC": []})",
         "$.NPC: unknown field"},
        {R"({"Version": 1, "Content": "Lantern quest records", "Flags": [{"Index": 70000,
            "IsGlobal": 0, "GlobalRef": 0, "Hash": 0}]})",
         "$.Flags[0].Index: out of range"},
        {R"({"Content": "Lantern quest records"})", "$.Version: missing field"},
        {R"({"Version": 1, "Name": "X"})", "$.SymbolTableFlag: missing field"},
    };
    // The list goes from text that does not parse, through a wrong marker and bad fields, to a
    // document without Content, which is read as a whole quest and so fails on a field that only a
    // whole export needs.
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            ImportRecords(text);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& error) {
            // rfind from position 0 finds the text only at the very start, so this tests a prefix.
            // The rest of the message, such as the parser's own detail, may vary.
            EXPECT_EQ(error.Message().rfind(message, 0), 0u) << error.Message();
        }
    }
}

namespace {

// A record's values apart from its Index, which a paste may change.
std::vector<std::uint8_t> ContentBesidesIndex(std::uint32_t section, const CQBNBaseRecord& record) {
    // VisitKind hands the lambda a tag whose type is the section's record class, so one body
    // serves every kind. The record is const, so its values go through bytes into a scratch copy,
    // where the Index is set to 0 before the bytes are written again. Two records that differ only
    // in Index then compare equal.
    return VisitKind(section, [&](auto kind) {
        using R = typename decltype(kind)::type;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(record.Size()));
        R copy(nullptr);
        RecordToBytes(dynamic_cast<const R&>(record), bytes.data());
        RecordFromBytes(copy, bytes.data());
        if constexpr (requires { copy.Index; })
            copy.Index = 0;
        RecordToBytes(copy, bytes.data());
        return bytes;
    });
}

// Code records of a random quest whose sub-records mostly name records of
// the quest (random bytes hardly ever do).
void ReferToRecords(CQBNFile& quest, std::mt19937& random) {
    // Only sections that hold records are listed, because the draw below takes a remainder by
    // Count() and a count of 0 would divide by zero.
    std::vector<std::uint32_t> filled;
    for (std::uint32_t section : ReferableSections)
        if (quest.Section(section)->Count() != 0)
            filled.push_back(section);
    for (CQBNBaseRecord* record : *quest.Section(Codes)) {
        auto& code = dynamic_cast<CQBNMsgRecord&>(*record);
        code.SubCount = static_cast<std::uint16_t>(1 + random() % 5);
        // Fills all slots, also those above SubCount, so slots that are merely carried hold
        // plausible references too.
        for (CQBNSubRecord& sub : code.SubRecords) {
            // About one slot in four becomes a constant. With no filled section every slot does,
            // and the remainder by filled.size() is never reached.
            if (filled.empty() || random() % 4 == 0) {
                sub = Constant(random());
                continue;
            }
            const std::uint32_t section = filled[random() % filled.size()];
            const CQBNBaseSection& records = *quest.Section(section);
            const auto* target = records.Get(1 + random() % records.Count());
            sub = Ref(section, CQuestReferences::IndexOf(*target).value_or(0));
        }
    }
}

// Every sub-record of the Code records at sourceCodes in source that names
// one record names, in copy's Codes from firstCopyCode on, a record of the
// same values, and one of the copies: a record past pastedAfter's rank of its
// section.
void ExpectSameTargets(const CQBNFile& source, const std::vector<std::uint32_t>& sourceCodes,
                       const CQBNFile& copy, std::uint32_t firstCopyCode,
                       const TPastePlaces& pastedAfter = {}) {
    // Both indexes are built here, from the quests as they stand now. The caller may pass the same
    // quest twice, as the trip back does, and then tells originals and copies apart by rank alone.
    const CQuestReferences from(source), to(copy);
    for (std::size_t j = 0; j < sourceCodes.size(); ++j)
        for (int sub = 1; sub <= CQBNMsgRecord::MaxSubRecords; ++sub) {
            // Constants and references that fit several records are passed over, since they name
            // no single record that the copy could be held to.
            const auto& was = from.Target(sourceCodes[j] + 1, sub);
            if (was.Kind != CQuestReferences::TKind::Found)
                continue;
            // Pairs the Codes by position: the j-th copied Code must stand at firstCopyCode + j.
            // This needs a paste that keeps the Codes together and in their order.
            const auto& is = to.Target(firstCopyCode + static_cast<std::uint32_t>(j) + 1, sub);
            // An ASSERT, because Record is dereferenced below. It leaves only this helper; the
            // calling test goes on.
            ASSERT_EQ(is.Kind, CQuestReferences::TKind::Found)
                << "Code " << sourceCodes[j] << " sub-record " << sub;
            ASSERT_EQ(is.Section, was.Section);
            const auto place = pastedAfter.find(is.Section);
            if (place != pastedAfter.end()) {
                // The place is the count of records before the paste and Place.Rank counts from 1.
                // With 3 records there before, the originals are 1 to 3 and a copy must be 4 or
                // more.
                EXPECT_GT(is.Place.Rank, place->second) << "the copy, not the original";
            }
            EXPECT_EQ(ContentBesidesIndex(is.Section, *is.Record),
                      ContentBesidesIndex(was.Section, *was.Record))
                << "Code " << sourceCodes[j] << " sub-record " << sub;
        }
}

} // namespace

TEST(RecordTransferProperty, ReferencesReachTheSameRecordsAfterAnEmptyQuestAndBack) {
    // A fixed seed makes a failing round come back the same on the next run.
    std::mt19937 random(290029);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TRecordingMessageBox quiet;
        // Sizes run from 300 to 6299 bytes, so a quest pasted back into itself stays far below the
        // 65535 limit.
        CQBNFile source(RandomQuest(random, 300 + random() % 6000, false).Bytes(), nullptr, quiet);
        ReferToRecords(source, random);

        TRecordSelection selected;
        for (std::uint32_t section : PageSections) {
            const std::uint32_t count = source.Section(section)->Count();
            // Takes about one record in five. A section where none is drawn gets no entry in the
            // selection.
            for (std::uint32_t rank = 0; rank < count; ++rank)
                if (random() % 5 == 0)
                    selected[section].push_back(rank);
        }
        const TRecordSelection taken = WithReferences(source, selected);
        // Through the clipboard's form, as a paste gets them.
        const auto records =
            ImportRecords(ExportRecords(*ExtractRecords(source, taken), "S").dump());
        ASSERT_EQ(RecordCount(*records), [&] {
            std::uint32_t count = 0;
            for (const auto& [section, ranks] : taken)
                count += static_cast<std::uint32_t>(ranks.size());
            return count;
        }());

        CQBNFile empty(nullptr, quiet);
        PasteRecords(empty, *records, Codes, "Paste");
        // The selection may hold no Codes at all, and at() would throw then.
        const auto codes = taken.count(Codes) ? taken.at(Codes) : std::vector<std::uint32_t>{};
        ExpectSameTargets(source, codes, empty, 0);

        // And back into the source, after its own records, where every Index
        // is taken.
        const std::uint32_t codesBefore = source.Section(Codes)->Count();
        // One place per section, equal to its count, so every copy goes behind the originals and
        // the original ranks stay valid for the comparison below.
        TPastePlaces atEnd;
        for (std::uint32_t section : PageSections)
            atEnd[section] = source.Section(section)->Count();
        const TRecordSelection all = [&] {
            TRecordSelection everything;
            for (std::uint32_t section : PageSections)
                for (std::uint32_t rank = 0; rank < empty.Section(section)->Count(); ++rank)
                    everything[section].push_back(rank);
            return everything;
        }();
        PasteRecords(source, *ExtractRecords(empty, all), Codes, "Paste", atEnd);
        std::vector<std::uint32_t> original;
        for (std::uint32_t rank : codes)
            original.push_back(rank);
        // Compares the source with itself: the original Codes on one side, their copies from
        // codesBefore on the other. With atEnd given, a copy that still points at an original
        // fails.
        ExpectSameTargets(source, original, source, codesBefore, atEnd);
        // No pasted Index duplicates one of the records already there.
        const CQuestReferences after(source);
        // The random quest may hold duplicates of its own, so duplicates as such are allowed. What
        // may not happen is that one of them has a rank above the old count, which would be a
        // pasted record.
        for (const auto& duplicate : after.Duplicates())
            for (std::uint32_t rank : duplicate.Ranks)
                EXPECT_LE(rank, atEnd[duplicate.Section])
                    << "section " << duplicate.Section << " Index " << duplicate.Index;
    }
}
