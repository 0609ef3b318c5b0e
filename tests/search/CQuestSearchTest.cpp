// Finding what a user types in a quest (names behind hashes, numbers in hex
// or decimal, code-record types by their words) and the notes that tell list
// lines apart.

#include "CQuestSearch.h"

#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNMsgRecord.h"
#include "ComputeHash.h"
#include "TCodeList.h"
#include "THashList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

class TSilentBox : public IMessageBox {
  public:
    TMsgResult Show(const std::string&, const std::string&, TMsgIcon,
                    TMsgButtons buttons) override {
        return UnattendedAnswer(buttons);
    }
};

// A folder of its own for the reference files, removed afterwards.
struct TTempFolder {
    TTempFolder()
        : Where(std::filesystem::temp_directory_path() /
                ("lantern-search-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(Where);
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Where, ignored);
    }
    std::string Path() const { return Where.string(); }
    std::filesystem::path Where;
};

constexpr std::uint32_t State = 0x900, NPC = 0x300;

// A quest of an Item named "Ring_of_Fire", an NPC with an unnamed hash, a Flag,
// and three Code records of the types below.
struct TSearchQuest {
    TSearchQuest() : Hashes(Folder.Path() + "/none.hld", Box) {
        {
            std::ofstream codes(Folder.Path() + "/CodeList.dat");
            codes << "1E\t2\t9\t3\t2\t2\t2\tmove npc to location | Sends the person away. |\n"
                     "0C\t2\t9\t6\t2\t2\t2\ttimer start | Sets a quest timer running. |\n";
        }
        Codes = std::make_unique<TCodeList>(Folder.Path() + "/CodeList.dat", Box);
        Hashes.AddItem(ComputeHash("Ring_of_Fire"), "Ring_of_Fire");

        auto* item = new CQBNItemRecord(nullptr);
        item->Index = 16740;
        item->Hash = ComputeHash("Ring_of_Fire");
        item->NullBytes = 0x5555;
        Add(1, item);
        auto* npc = new CQBNCharRecord(nullptr);
        npc->Index = 0x1F;
        npc->Hash = 0x12345678;
        Add(4, npc);
        auto* flag = new CQBNFlagRecord(nullptr);
        flag->Index = 2;
        Add(10, flag);
        // Type 0x1E for State #2, then NPC 0x1F (sub-record 3 beyond SubCount).
        Add(9, Code(0x1E, {{State, 2}, {NPC, 0x1F}}, 0x4444));
        Add(9, Code(0x0C, {{State, 0xFFFFFFFF}, {0x600, 7}}));
        Add(9, Code(0x77, {{NPC, 0x1F}}));
    }
    static CQBNMsgRecord* Code(std::uint32_t type,
                               std::vector<std::pair<std::uint32_t, std::uint32_t>> subs,
                               std::uint32_t beyond = 0) {
        auto* code = new CQBNMsgRecord(nullptr);
        code->RecordType = type;
        code->SubCount = static_cast<std::uint16_t>(subs.size());
        for (std::size_t k = 0; k < subs.size(); ++k) {
            code->SubRecords[k].SectNumber = subs[k].first | (subs[k].second & 0xFF);
            code->SubRecords[k].SectIndex = subs[k].second;
        }
        code->SubRecords[subs.size()].SectIndex = beyond;
        return code;
    }
    void Add(std::uint32_t section, CQBNBaseRecord* record) {
        CQBNBaseSection& s = *File.Section(section);
        s.Insert(s.Count() + 1, std::unique_ptr<CQBNBaseRecord>(record));
    }

    TTempFolder Folder;
    TSilentBox Box;
    THashList Hashes;
    std::unique_ptr<TCodeList> Codes;
    CQBNFile File{nullptr};
};

using TWhat = TSearchHit::TWhat;

} // namespace

// Hits as a person reads them in a failure.
void PrintTo(const TSearchHit& hit, std::ostream* out) {
    *out << "{" << hit.Section << ", " << hit.Rank << ", " << hit.Field << ", " << hit.Sub << ", "
         << static_cast<int>(hit.What) << "}";
}

namespace {

struct TFindCase {
    const char* Name;
    const char* Text;
    std::vector<TSearchHit> Hits;
};

class FindTest : public ::testing::TestWithParam<TFindCase> {};

TEST_P(FindTest, FindsEveryMatchInPageOrder) {
    TSearchQuest quest;
    const CQuestSearch search(&quest.Hashes, quest.Codes.get());
    EXPECT_EQ(search.Find(quest.File, TSearchQuery(GetParam().Text)), GetParam().Hits);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, FindTest,
    ::testing::Values(
        TFindCase{"HashNameAnyCase", "rinG_oF", {{1, 1, "Hash", 0, TWhat::HashName}}},
        TFindCase{"IndexInDecimal", "16740", {{1, 1, "Index", 0, TWhat::Value}}},
        // 0x1F: the NPC's Index and the sub-records that name it (within
        // SubCount); "1F" is the same, read as hex only.
        TFindCase{"HexWithPrefix",
                  "0x1F",
                  {{4, 1, "Index", 0, TWhat::Value},
                   {9, 1, "SectIndex", 2, TWhat::Value},
                   {9, 3, "SectIndex", 1, TWhat::Value}}},
        TFindCase{"HexWithoutPrefix",
                  " 1f ",
                  {{4, 1, "Index", 0, TWhat::Value},
                   {9, 1, "SectIndex", 2, TWhat::Value},
                   {9, 3, "SectIndex", 1, TWhat::Value}}},
        // 30 is 0x1E in decimal: the type of the first Code record.
        TFindCase{"TypeNumberInDecimal", "30", {{9, 1, "RecordType", 0, TWhat::Value}}},
        TFindCase{"TypeNameWords", "NPC TO", {{9, 1, "RecordType", 0, TWhat::TypeName}}},
        TFindCase{
            "TypeDescriptionWords", "timer running", {{9, 2, "RecordType", 0, TWhat::TypeName}}},
        TFindCase{"WholeHash", "0x12345678", {{4, 1, "Hash", 0, TWhat::Value}}},
        // Beyond SubCount a sub-record means nothing; the padding ("Null...")
        // is zero in every file the editor opens.
        TFindCase{"UnusedSubRecordNotSearched", "0x4444", {}},
        TFindCase{"PaddingNotSearched", "0x5555", {}},
        // The database's word for a hash it does not know is no name.
        TFindCase{"UnknownIsNoName", "unknown", {}}, TFindCase{"BlankFindsNothing", "   ", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(QuestSearch, MatchesStopsAtTheFirstHitOfARecord) {
    TSearchQuest quest;
    const CQuestSearch search(&quest.Hashes, quest.Codes.get());
    const CQBNBaseSection& codes = *quest.File.Section(9);
    const TSearchQuery query("1f");
    EXPECT_TRUE(search.Matches(*codes.Get(1), 9, query));
    EXPECT_FALSE(search.Matches(*codes.Get(2), 9, query));
    EXPECT_TRUE(search.Matches(*codes.Get(3), 9, query));
}

TEST(QuestSearch, QueryReadsHexAndDecimal) {
    struct TCase {
        const char* Text;
        std::optional<std::uint32_t> Hex, Decimal;
    } cases[] = {{"30", 0x30, 30},
                 {"0x1E", 0x1E, std::nullopt},
                 {"1e", 0x1E, std::nullopt},
                 {"ring", std::nullopt, std::nullopt},
                 {"0x", std::nullopt, std::nullopt},
                 {"123456789", std::nullopt, 123456789}};
    for (const TCase& c : cases) {
        const TSearchQuery query(c.Text);
        EXPECT_EQ(query.Hex, c.Hex) << c.Text;
        EXPECT_EQ(query.Decimal, c.Decimal) << c.Text;
    }
}

TEST(RecordNotes, TellRecordsApart) {
    TSearchQuest quest;
    const CRecordNotes notes(&quest.Hashes, quest.Codes.get());
    const CQBNBaseSection& codes = *quest.File.Section(9);
    EXPECT_EQ(notes.Note(*quest.File.Section(1)->Get(1)), "Ring_of_Fire");
    EXPECT_EQ(notes.Note(*quest.File.Section(4)->Get(1)), "");
    EXPECT_EQ(notes.Note(*codes.Get(1)), "move npc to location, State #2");
    EXPECT_EQ(notes.Note(*codes.Get(2)), "timer start, quest start-up");
    // A type the list does not know, a first sub-record that is no State.
    EXPECT_EQ(notes.Note(*codes.Get(3)), "");
    // Without reference data there is nothing to say but the State.
    const CRecordNotes bare(nullptr, nullptr);
    EXPECT_EQ(bare.Note(*codes.Get(1)), "State #2");
    EXPECT_EQ(bare.Note(*quest.File.Section(1)->Get(1)), "");
}

} // namespace
