// Pasting 1,000 records with references (400 NPCs, 300 Flags and 300 Code
// records naming them) into a quest that has every one of their NPC and Flag
// Indexes already, so every record gets a free Index and every reference is
// rewired; set against inserting the same records as they are, without the
// renumbering and the rewiring, in the same run. Run without arguments for
// the ratio.

#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNMsgRecord.h"
#include "QuestChanges.h"
#include "QuestRecordTransfer.h"

#include "BenchSummary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr std::uint32_t NPCs = 4, Codes = 9, Flags = 10;
constexpr int NPCCount = 400, FlagCount = 300, CodeCount = 300;

template <class R> R& Add(CQBNFile& quest, std::uint32_t section) {
    std::unique_ptr<CQBNBaseRecord> fresh = quest.Section(section)->NewRecord();
    auto* record = static_cast<R*>(fresh.get());
    quest.Section(section)->Insert(quest.Section(section)->Count() + 1, std::move(fresh));
    return *record;
}

CQBNSubRecord Ref(std::uint32_t code, std::uint32_t index) {
    return {0, code << 8 | (index & 0xFF), static_cast<std::uint16_t>(code), index, 0};
}

// The records to paste, and the quest they go into.
struct TQuests {
    TQuests() {
        for (int k = 0; k < NPCCount; ++k) {
            Add<CQBNCharRecord>(Records, NPCs).Index = static_cast<std::uint16_t>(k);
            Add<CQBNCharRecord>(Target, NPCs).Index = static_cast<std::uint16_t>(k);
        }
        for (int k = 0; k < FlagCount; ++k) {
            Add<CQBNFlagRecord>(Records, Flags).Index = static_cast<std::uint16_t>(k);
            Add<CQBNFlagRecord>(Target, Flags).Index = static_cast<std::uint16_t>(k);
        }
        for (int k = 0; k < CodeCount; ++k) {
            auto& code = Add<CQBNMsgRecord>(Records, Codes);
            code.SubCount = 3;
            code.SubRecords[0] = Ref(3, static_cast<std::uint32_t>(k % NPCCount));
            code.SubRecords[1] = Ref(3, static_cast<std::uint32_t>((k * 7) % NPCCount));
            code.SubRecords[2] = Ref(9, static_cast<std::uint32_t>(k % FlagCount));
        }
    }

    // Takes the pasted records out again, untimed.
    void Restore() {
        for (std::uint32_t section : {NPCs, Codes, Flags}) {
            CQBNBaseSection& records = *Target.Section(section);
            const std::uint32_t pasted = Records.Section(section)->Count();
            records.ReplaceRecords(0, pasted, {});
            records.Current = 0;
        }
    }

    CQBNFile Records{nullptr};
    CQBNFile Target{nullptr};
};

void BM_InsertAsTheyAre(benchmark::State& state) {
    TQuests quests;
    for (auto _ : state) {
        {
            TOperationScope operation(quests.Target.Changes(),
                                      {TQuestOperation::TKind::Command, 4, 0, "Insert"});
            for (std::uint32_t section : {NPCs, Codes, Flags}) {
                const CQBNBaseSection& from = *quests.Records.Section(section);
                quests.Target.Section(section)->ReplaceRecords(0, 0,
                                                               from.RecordBytes(0, from.Count()));
            }
            operation.Done();
        }
        state.PauseTiming();
        quests.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertAsTheyAre)->Unit(benchmark::kMicrosecond);

void BM_PasteWithReferences(benchmark::State& state) {
    TQuests quests;
    for (auto _ : state) {
        if (PasteRecords(quests.Target, quests.Records, NPCs, "Paste") != 1000)
            state.SkipWithError("not all records pasted");
        state.PauseTiming();
        const auto* first =
            dynamic_cast<const CQBNCharRecord*>(quests.Target.Section(NPCs)->Get(1));
        if (!first || first->Index != NPCCount)
            state.SkipWithError("the pasted NPC kept a used Index");
        quests.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteWithReferences)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    std::printf("\nAgainst inserting the same 1,000 records as they are, same run:\n");
    PrintRatio(report, "Paste with references", "BM_PasteWithReferences", "BM_InsertAsTheyAre", 3,
               Microseconds);
    benchmark::Shutdown();
    return 0;
}
