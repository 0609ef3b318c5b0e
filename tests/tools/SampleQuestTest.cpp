// The shipped sample quest: built from its JSON source, opened by the editor's
// reading, clean for lint with the shipped data files, and coherent: a record
// of every kind, each one used by the Code records.

#include "CQBNFile.h"
#include "CQuestReferences.h"
#include "QuestSections.h"
#include "ToolTest.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

const std::string SampleQuest = LANTERN_SAMPLE_QUEST;
const std::string SampleJson = LANTERN_SAMPLE_JSON;

nlohmann::json ParseFile(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

} // namespace

TEST(SampleQuest, CheckAndLintPassWithTheShippedData) {
    const TToolRun check = RunTool({"check", SampleQuest});
    EXPECT_EQ(check.Out, SampleQuest + ": OK\n");
    EXPECT_EQ(check.Status, 0);
    const TToolRun lint = RunTool({"lint", SampleQuest});
    EXPECT_EQ(lint.Out, "");
    EXPECT_EQ(lint.Err, "");
    EXPECT_EQ(lint.Status, 0);
}

TEST(SampleQuest, TheBuiltFileHoldsExactlyItsJsonSource) {
    const TToolRun run = RunTool({"export", SampleQuest});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(nlohmann::json::parse(run.Out), ParseFile(SampleJson));
}

TEST(SampleQuest, EveryRecordKindIsThereAndUsedByTheCodes) {
    const CQBNFile quest(SampleQuest, nullptr);
    const CQuestReferences refs(quest);
    for (std::uint32_t section : {1u, 4u, 5u, 7u, 8u, 10u}) {
        const std::uint32_t count = quest.Section(section)->Count();
        EXPECT_GT(count, 0u) << SectionName(section);
        for (std::uint32_t rank = 1; rank <= count; ++rank)
            EXPECT_FALSE(refs.UsedBy(section, rank).empty())
                << SectionName(section) << ' ' << rank << " is used by no Code record";
    }
    ASSERT_GT(refs.CodeCount(), 0u);
    // Each Code record belongs to a State, or to the quest's start-up.
    for (std::uint32_t rank = 1; rank <= refs.CodeCount(); ++rank) {
        const CQuestReferences::TTarget& first = refs.Target(rank, 1);
        EXPECT_TRUE(first.Section == 10 && (first.Kind == CQuestReferences::TKind::Found ||
                                            first.Kind == CQuestReferences::TKind::StartUp))
            << "Codes " << rank;
    }
}
