// Cross-references of a quest: what each Code sub-record points to (by the
// target's Index field, not its position), the references that match no record
// or several, and which Code records use each record.

#include "CQuestReferences.h"
#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"

#include <gtest/gtest.h>
#include <memory>

#include <initializer_list>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using TKind = CQuestReferences::TKind;
using TReferrer = CQuestReferences::TReferrer;

// A word carries the section code above its low byte, and the section number is the code plus one:
// NPC is 0x300, code 3, section 4, while State is 0x900, code 9, section 10. Constant is one whole
// value and names no section.
constexpr std::uint32_t Item = 0x000, NPC = 0x300, Location = 0x400, Timer = 0x600, Mob = 0x700,
                        State = 0x900, Constant = ConstantSectNumber;

// A quest built in memory, without a window.
struct TQuest {
    CQBNFile File{nullptr};

    // Appends a record, so its rank is the section's new count. The section owns it, and the
    // returned reference is good until the record is removed.
    template <class R> R& Add(std::uint32_t section, std::uint32_t index) {
        auto* record = new R(nullptr);
        // Narrows to the width of the record kind's own Index field, which is one byte for a
        // Location.
        record->Index = static_cast<decltype(record->Index)>(index);
        CQBNBaseSection& s = *File.Section(section);
        s.Insert(s.Count() + 1, std::unique_ptr<CQBNBaseRecord>(record));
        return *record;
    }
    // A Code record whose first subs.size() sub-records are in use.
    CQBNMsgRecord& Code(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> subs,
                        std::uint32_t type = 0) {
        auto* code = new CQBNMsgRecord(nullptr);
        code->RecordType = type;
        code->SubCount = static_cast<std::uint16_t>(subs.size());
        int k = 0;
        for (const auto& [word, index] : subs) {
            // The editor's form of the word: the kind and the index's low byte.
            code->SubRecords[k].SectNumber = word == Constant ? word : word | (index & 0xFF);
            code->SubRecords[k].SectIndex = index;
            ++k;
        }
        // Code records live in section 9, which is itself not a target that sub-records can point
        // to.
        CQBNBaseSection& s = *File.Section(9);
        s.Insert(s.Count() + 1, std::unique_ptr<CQBNBaseRecord>(code));
        return *code;
    }
};

// One record in every referable section, Index values not equal to ranks, and
// two NPCs sharing Index 7.
struct TWeb {
    // Ranks follow the order of adding. The NPC with Index 5 has rank 1 and the one with Index 3
    // has rank 2, so a lookup that confused index with position would find the wrong record. No
    // Code records are added; each test brings its own.
    TWeb() {
        quest.Add<CQBNItemRecord>(1, 0);
        quest.Add<CQBNCharRecord>(4, 5);      // NPC rank 1
        quest.Add<CQBNCharRecord>(4, 3);      // NPC rank 2
        quest.Add<CQBNCharRecord>(4, 7);      // NPC rank 3
        quest.Add<CQBNCharRecord>(4, 7);      // NPC rank 4
        quest.Add<CQBNCharRecord>(4, 0xFFFF); // NPC rank 5: the largest Index
        quest.Add<CQBNLocRecord>(5, 1);
        quest.Add<CQBNLenRecord>(7, 0);
        quest.Add<CQBNMobRecord>(8, 2);
        quest.Add<CQBNFlagRecord>(10, 0); // State rank 1
        quest.Add<CQBNFlagRecord>(10, 1); // State rank 2
    }
    TQuest quest;
};

// One reference and the answer expected for it. Rank 0 means that no record is expected, which
// works because ranks start at 1.
struct TResolveCase {
    const char* Name;
    std::uint32_t SectNumber;
    std::uint32_t SectIndex;
    TKind Kind;
    std::uint32_t Section;
    std::uint32_t Rank; // Found/Ambiguous: the first match
    std::uint32_t Matches;
    const char* Note;
};

// The word picks the section and SectIndex picks the record: NPC | 3 with index 3 leads to section
// 4, rank 2. 0xFFFFFFFF is special and depends on the kind, meaning the start-up for State and no
// record for an NPC, while 0xFFFFFFFE is an ordinary index that matches nothing. An ambiguous
// reference reports its first match together with the number of matches.
const TResolveCase ResolveCases[] = {
    {"IndexNotPosition", NPC | 3, 3, TKind::Found, 4, 2, 1, ""},
    {"FirstOfSection", NPC | 5, 5, TKind::Found, 4, 1, 1, ""},
    {"LowByteOfWordPlaysNoPart", NPC | 0x99, 5, TKind::Found, 4, 1, 1, ""},
    {"Item", Item, 0, TKind::Found, 1, 1, 1, ""},
    {"Location", Location | 1, 1, TKind::Found, 5, 1, 1, ""},
    {"Timer", Timer, 0, TKind::Found, 7, 1, 1, ""},
    {"Mob", Mob | 2, 2, TKind::Found, 8, 1, 1, ""},
    {"State", State | 1, 1, TKind::Found, 10, 2, 1, ""},
    {"NoSuchNPC", NPC | 4, 4, TKind::Missing, 4, 0, 0, "(no such record)"},
    // A Location's Index is one byte: 0x101 is not Location 1.
    {"WiderThanTheIndexField", Location | 1, 0x101, TKind::Missing, 5, 0, 0, "(no such record)"},
    {"LargestIndex", NPC | 0xFF, 0xFFFF, TKind::Found, 4, 5, 1, ""},
    {"BeyondTheLargestIndex", NPC, 0x10000, TKind::Missing, 4, 0, 0, "(no such record)"},
    {"MinusTwo", NPC | 0xFE, 0xFFFFFFFE, TKind::Missing, 4, 0, 0, "(no such record)"},
    {"TwoNPCsWithTheIndex", NPC | 7, 7, TKind::Ambiguous, 4, 3, 2, "(2 records with this index)"},
    {"StateMinusOneIsTheStartUp", State | 0xFF, 0xFFFFFFFF, TKind::StartUp, 10, 0, 0,
     "(quest start-up)"},
    {"NPCMinusOneIsNoRecord", NPC | 0xFF, 0xFFFFFFFF, TKind::NoRecord, 4, 0, 0, "(no record)"},
    {"Constant", Constant, 4, TKind::Constant, 0, 0, 0, ""},
    {"SectionCode1", 0x100, 0, TKind::BadKind, 0, 0, 0, "(unknown section)"},
    {"SectionCode5", 0x500, 0, TKind::BadKind, 0, 0, 0, "(unknown section)"},
    {"SectionCode8", 0x800, 0, TKind::BadKind, 0, 0, 0, "(unknown section)"},
    {"SectionCode255", 0xFF00, 0, TKind::BadKind, 0, 0, 0, "(unknown section)"},
};

class ResolveSubRecord : public testing::TestWithParam<TResolveCase> {};

} // namespace

TEST_P(ResolveSubRecord, FindsTheRecordWhoseIndexMatches) {
    const TResolveCase& c = GetParam();
    // Must outlive refs and target, because target.Record points at a record inside this quest.
    TWeb web;
    const CQuestReferences refs(web.quest.File);
    const CQuestReferences::TTarget target = refs.Resolve(c.SectNumber, c.SectIndex);
    EXPECT_EQ(target.Kind, c.Kind);
    EXPECT_EQ(target.Section, c.Section);
    // The index asked for is reported back even when nothing matched it.
    EXPECT_EQ(target.Index, c.SectIndex);
    EXPECT_EQ(target.Place.Rank, c.Rank);
    EXPECT_EQ(target.Matches, c.Matches);
    EXPECT_EQ(CQuestReferences::TargetNote(target), c.Note);
    if (c.Rank != 0) {
        EXPECT_EQ(target.Place.Section, c.Section);
        EXPECT_EQ(target.Record, web.quest.File.Section(c.Section)->Get(c.Rank));
    } else {
        EXPECT_EQ(target.Record, nullptr);
    }
}

// The Name field becomes part of the test's name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ResolveSubRecord, testing::ValuesIn(ResolveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(QuestReferences, EachCodeRecordsMeaningfulSubRecordsAreResolvedTheRestUnused) {
    TWeb web;
    // Resolves to the start-up, then to NPC rank 2, then to nothing, as no NPC has Index 4.
    web.quest.Code({{State, 0xFFFFFFFF}, {NPC, 3}, {NPC, 4}});
    CQBNMsgRecord& two = web.quest.Code({{State, 1}, {Constant, 9}});
    // Beyond SubCount: a reference that would be dangling means nothing.
    two.SubRecords[2].SectNumber = NPC | 0x44;
    two.SubRecords[2].SectIndex = 0x44;
    CQBNMsgRecord& none = web.quest.Code({{NPC, 3}});
    // The sub-record still points to NPC 3, but with a count of 0 it is not in use and must not be
    // resolved.
    none.SubCount = 0;
    CQBNMsgRecord& seven = web.quest.Code({{NPC, 3}, {NPC, 3}, {NPC, 3}, {NPC, 3}, {NPC, 3}});
    // A count above five is treated as five: all the sub-records that exist are resolved and
    // nothing past them is read.
    seven.SubCount = 7;

    // Built after the counts were altered, because the references are worked out at this point and
    // do not follow later changes by themselves.
    const CQuestReferences refs(web.quest.File);
    ASSERT_EQ(refs.CodeCount(), 4u);
    EXPECT_EQ(refs.CodeRecord(2), &two);
    // One row for each Code record in rank order, one column for each sub-record.
    const std::vector<std::vector<TKind>> expected = {
        {TKind::StartUp, TKind::Found, TKind::Missing, TKind::Unused, TKind::Unused},
        {TKind::Found, TKind::Constant, TKind::Unused, TKind::Unused, TKind::Unused},
        {TKind::Unused, TKind::Unused, TKind::Unused, TKind::Unused, TKind::Unused},
        {TKind::Found, TKind::Found, TKind::Found, TKind::Found, TKind::Found},
    };
    for (std::uint32_t rank = 1; rank <= 4; ++rank)
        for (int sub = 1; sub <= 5; ++sub)
            EXPECT_EQ(refs.Target(rank, sub).Kind, expected[rank - 1][sub - 1])
                << "Code " << rank << " sub " << sub;
    EXPECT_EQ(refs.Target(1, 2).Place, (CQuestReferences::TPlace{4, 2}));
    // Out of range asks are unused, not a crash.
    EXPECT_EQ(refs.Target(0, 1).Kind, TKind::Unused);
    // Four Code records and five sub-records each, so 5 and 6 are the first numbers past the end.
    EXPECT_EQ(refs.Target(5, 1).Kind, TKind::Unused);
    EXPECT_EQ(refs.Target(1, 6).Kind, TKind::Unused);
    EXPECT_EQ(refs.CodeRecord(5), nullptr);
}

TEST(QuestReferences, UsedByListsEachReferringCodeRecordOnceInOrder) {
    TWeb web;
    web.quest.Code({{State, 1}, {NPC, 3}});               // Code 1
    web.quest.Code({{State, 0}, {Item, 0}});              // Code 2
    web.quest.Code({{State, 1}, {NPC, 3}, {NPC, 3}});     // Code 3: NPC #3 twice
    web.quest.Code({{State, 0}, {NPC, 7}});               // Code 4: both NPCs with Index 7
    CQBNMsgRecord& unused = web.quest.Code({{State, 1}}); // Code 5
    // Points to NPC 3 from a second sub-record while SubCount is 1, so Code 5 must be absent from
    // that NPC's users.
    unused.SubRecords[1].SectNumber = NPC | 3;
    unused.SubRecords[1].SectIndex = 3;

    const CQuestReferences refs(web.quest.File);
    EXPECT_EQ(refs.UsedBy(4, 2), (std::vector<std::uint32_t>{1, 3}));
    // References keeps one entry for each referring sub-record, so Code 3 appears with its
    // sub-records 2 and 3, while UsedBy folds the two into one.
    const auto npc3 = refs.References(4, 2);
    EXPECT_EQ(std::vector<TReferrer>(npc3.begin(), npc3.end()),
              (std::vector<TReferrer>{{1, 2}, {3, 2}, {3, 3}}));
    // State Index 1 is the record of rank 2. Code 5 counts here because this reference is in its
    // first sub-record, which is in use.
    EXPECT_EQ(refs.UsedBy(10, 2), (std::vector<std::uint32_t>{1, 3, 5}));
    EXPECT_EQ(refs.UsedBy(10, 1), (std::vector<std::uint32_t>{2, 4}));
    EXPECT_EQ(refs.UsedBy(1, 1), (std::vector<std::uint32_t>{2}));
    // A reference that two records match shows on both.
    EXPECT_EQ(refs.UsedBy(4, 3), (std::vector<std::uint32_t>{4}));
    EXPECT_EQ(refs.UsedBy(4, 4), (std::vector<std::uint32_t>{4}));
    // The NPC with Index 5 exists, but no Code record points to it.
    EXPECT_TRUE(refs.UsedBy(4, 1).empty());
    EXPECT_TRUE(refs.UsedBy(8, 1).empty());
    // Codes, unknown sections and ranks out of range refer to nothing.
    EXPECT_TRUE(refs.UsedBy(9, 1).empty());
    EXPECT_TRUE(refs.UsedBy(2, 1).empty());
    EXPECT_TRUE(refs.UsedBy(4, 0).empty());
    // Rank 5 is the last NPC, there but unused; rank 6 on the next line is past the end. Both give
    // an empty list.
    EXPECT_TRUE(refs.UsedBy(4, 5).empty());
    EXPECT_TRUE(refs.UsedBy(4, 6).empty());
}

// Changes to the quest are made first and Rebuild is called after them. A reference names its
// target by Index, so the same sub-record may lead to another rank, or to nothing, once records
// have moved.
TEST(QuestReferences, RebuildFollowsInsertedDeletedAndChangedRecords) {
    TWeb web;
    web.quest.Code({{State, 1}, {NPC, 3}, {Mob, 9}});
    CQuestReferences refs(web.quest.File);
    ASSERT_EQ(refs.Target(1, 2).Place, (CQuestReferences::TPlace{4, 2}));
    ASSERT_EQ(refs.Target(1, 3).Kind, TKind::Missing);

    // Delete NPC rank 1: NPC Index 3 moves to rank 1. A Mob with Index 9 appears.
    web.quest.File.Section(4)->Remove(1);
    // Becomes Mob rank 2 and gives the third sub-record, missing until now, something to match.
    web.quest.Add<CQBNMobRecord>(8, 9);
    // A new Code record refers to Location 1.
    web.quest.Code({{State, 0}, {Location, 1}});
    refs.Rebuild(web.quest.File);
    EXPECT_EQ(refs.Target(1, 2).Place, (CQuestReferences::TPlace{4, 1}));
    EXPECT_EQ(refs.Target(1, 3).Kind, TKind::Found);
    EXPECT_EQ(refs.Target(1, 3).Place, (CQuestReferences::TPlace{8, 2}));
    EXPECT_EQ(refs.UsedBy(5, 1), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(refs.UsedBy(4, 1), (std::vector<std::uint32_t>{1}));

    // A committed change of Index: the NPC is no longer Index 3.
    static_cast<CQBNCharRecord*>(web.quest.File.Section(4)->Get(1))->Index = 30;
    refs.Rebuild(web.quest.File);
    EXPECT_EQ(refs.Target(1, 2).Kind, TKind::Missing);
    EXPECT_TRUE(refs.UsedBy(4, 1).empty());

    // Delete the Code record: nothing is used any more.
    web.quest.File.Section(9)->Remove(1);
    // Removing the first Code record made the second one rank 1, so the same call removes that
    // too.
    web.quest.File.Section(9)->Remove(1);
    refs.Rebuild(web.quest.File);
    EXPECT_EQ(refs.CodeCount(), 0u);
    EXPECT_TRUE(refs.UsedBy(8, 2).empty());
    EXPECT_TRUE(refs.UsedBy(5, 1).empty());
}

// Only records of the same section are compared. The result is ordered by section, and the ranks
// within an entry ascend: NPCs 3 and 4 share Index 7, and States 2, 3 and 4 share Index 1.
TEST(QuestReferences, DuplicatesAreTheIndexValuesSharedWithinASection) {
    TWeb web;
    web.quest.Add<CQBNFlagRecord>(10, 1); // State rank 3, like rank 2
    web.quest.Add<CQBNFlagRecord>(10, 1); // rank 4
    web.quest.Add<CQBNItemRecord>(1, 5);  // another section's Index 5 is no duplicate
    // The references object is a temporary that is gone after this statement, so the entries must
    // hold their own rank lists.
    const std::vector<CQuestReferences::TDuplicate> found =
        CQuestReferences(web.quest.File).Duplicates();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Section, 4u);
    EXPECT_EQ(found[0].Index, 7u);
    EXPECT_EQ(found[0].Ranks, (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(found[1].Section, 10u);
    EXPECT_EQ(found[1].Index, 1u);
    EXPECT_EQ(found[1].Ranks, (std::vector<std::uint32_t>{2, 3, 4}));
}

TEST(QuestReferences, AnEmptyQuestHasNothing) {
    const CQBNFile quest(nullptr);
    const CQuestReferences refs(quest);
    EXPECT_EQ(refs.CodeCount(), 0u);
    EXPECT_TRUE(refs.Duplicates().empty());
    // The word names a known section, so an empty section gives Missing and not BadKind.
    EXPECT_EQ(refs.Resolve(NPC, 0).Kind, TKind::Missing);
    EXPECT_EQ(refs.Record(4, 1), nullptr);
    // A default-made object answers too, before any quest.
    EXPECT_EQ(CQuestReferences().Resolve(State | 1, 1).Kind, TKind::Missing);
}

// Each record's Index equals its section number, and its Hash is that number times 11, or times
// 101 for section 10. One formula can thus check every kind and expose a field read from the wrong
// record type.
TEST(QuestReferences, IndexAndHashOfEveryKind) {
    TQuest quest;
    quest.Add<CQBNItemRecord>(1, 1).Hash = 11;
    quest.Add<CQBNCharRecord>(4, 4).Hash = 44;
    quest.Add<CQBNLocRecord>(5, 5).Hash = 55;
    quest.Add<CQBNLenRecord>(7, 7).Hash = 77;
    quest.Add<CQBNMobRecord>(8, 8).Hash = 88;
    quest.Add<CQBNFlagRecord>(10, 10).Hash = 1010;
    for (std::uint32_t section : {1u, 4u, 5u, 7u, 8u, 10u}) {
        const CQBNBaseRecord& record = *quest.File.Section(section)->Get(1);
        EXPECT_EQ(CQuestReferences::IndexOf(record), section);
        EXPECT_EQ(CQuestReferences::HashOf(record), section * (section < 10 ? 11 : 101));
    }
    // Code records have neither an Index nor a Hash, which shows as an empty optional instead of a
    // zero that could pass for a value.
    const CQBNMsgRecord code(nullptr);
    EXPECT_EQ(CQuestReferences::IndexOf(code), std::nullopt);
    EXPECT_EQ(CQuestReferences::HashOf(code), std::nullopt);
}

// Whether the indexes of a section are dense or sparse (few records, high
// values) changes how they are kept; every lookup must answer the same as a
// plain search of the records.
class IndexDensity : public testing::TestWithParam<std::pair<int, std::uint32_t>> {};

TEST_P(IndexDensity, RanksAndDuplicatesAgreeWithASearchOfTheRecords) {
    const auto [count, range] = GetParam();
    // The seed depends on the parameters alone, so a failing case draws the same indexes when run
    // again.
    std::mt19937 random(static_cast<unsigned>(count) * 31u + range);
    // Both bounds are inclusive, hence range - 1. The largest range, 0x10000, therefore still fits
    // an Index of at most 0xFFFF.
    std::uniform_int_distribution<std::uint32_t> pick(0, range - 1);
    TQuest quest;
    std::vector<std::uint32_t> indexes;
    for (int r = 0; r < count; ++r)
        indexes.push_back(quest.Add<CQBNCharRecord>(4, pick(random)).Index);
    const CQuestReferences refs(quest.File);

    // The plain search to compare with. The map keeps the indexes ascending and ranks are added in
    // rising order, which is also the order the lookups must answer in.
    std::map<std::uint32_t, std::vector<std::uint32_t>> expected;
    for (std::size_t r = 0; r < indexes.size(); ++r)
        expected[indexes[r]].push_back(static_cast<std::uint32_t>(r + 1));
    // Probes the edges, whether or not a record holds them: both ends of the drawn range, the
    // first value past it, the largest Index and one beyond that.
    for (std::uint32_t index : {0u, 1u, range / 2, range - 1, range, 0xFFFFu, 0x10000u}) {
        const auto span = refs.RanksWithIndex(4, index);
        const auto found = expected.find(index);
        EXPECT_EQ(std::vector<std::uint32_t>(span.begin(), span.end()),
                  found == expected.end() ? std::vector<std::uint32_t>{} : found->second)
            << "Index " << index;
    }
    // Then every index that does occur, so no record can be lost by the way the indexes are kept.
    // Resolve must name the lowest of the ranks sharing an index.
    for (const auto& [index, ranks] : expected) {
        const auto span = refs.RanksWithIndex(4, index);
        ASSERT_EQ(std::vector<std::uint32_t>(span.begin(), span.end()), ranks) << "Index " << index;
        EXPECT_EQ(refs.Resolve(NPC, index).Place.Rank, ranks.front());
    }
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> duplicates;
    for (const auto& [index, ranks] : expected)
        if (ranks.size() > 1)
            duplicates.emplace_back(index, ranks);
    const std::vector<CQuestReferences::TDuplicate> found = refs.Duplicates();
    // Stops here on a difference, because the loop below uses one position for both lists.
    ASSERT_EQ(found.size(), duplicates.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].Section, 4u);
        EXPECT_EQ(found[i].Index, duplicates[i].first);
        EXPECT_EQ(found[i].Ranks, duplicates[i].second);
    }
}

// Each pair is a record count and a range of Index values. One or 40 records spread over 65536
// values are sparse, and 40 within 64 are dense. 3000 records over 2000 values must contain
// duplicates, since there are more records than values.
INSTANTIATE_TEST_SUITE_P(Sections, IndexDensity,
                         testing::Values(std::pair{1, 0x10000u}, std::pair{40, 0x10000u},
                                         std::pair{40, 64u}, std::pair{3000, 0x10000u},
                                         std::pair{3000, 2000u}, std::pair{200, 5000u}));
