// Resolving every reference of the largest quests a file can hold, set against
// reading the same quest from its file in the same run. Two shapes of 64 KiB:
// - mixed: 380 Code records, every one with five used sub-records naming
//   States, NPCs, Items and Locations, beside 1,100 States and 1,000 NPCs;
// - flags: 7,000 States, the largest section a quest can hold, and 100 Code
//   records naming them.
// Resolving builds the Index lookup of every section and resolves each
// sub-record, as a quest window does once per change. Run without arguments
// for the ratios against the target.

#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMsgRecord.h"
#include "CQuestReferences.h"

#include "BenchSummary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

struct TShape {
    const char* Name;
    int Items, NPCs, Locations, Flags, Codes;
};

constexpr TShape Mixed{"mixed", 50, 1000, 50, 1100, 380};
constexpr TShape Flags{"flags", 0, 0, 0, 7000, 100};

template <class R> void Fill(CQBNFile& quest, std::uint32_t section, int count) {
    CQBNBaseSection& s = *quest.Section(section);
    for (int i = 0; i < count; ++i) {
        auto* record = new R(nullptr);
        record->Index = static_cast<decltype(record->Index)>(i);
        s.Insert(s.Count() + 1, std::unique_ptr<CQBNBaseRecord>(record));
    }
}

// The quest of a shape written to a temporary file, which goes with it.
struct TQuestFile {
    explicit TQuestFile(const TShape& shape)
        : Path((std::filesystem::temp_directory_path() /
                ("lantern-references-bench-" + std::string(shape.Name) + "-" +
                 std::to_string(std::random_device{}()) + ".qbn"))
                   .string()) {
        CQBNFile quest(nullptr);
        Fill<CQBNItemRecord>(quest, 1, shape.Items);
        Fill<CQBNCharRecord>(quest, 4, shape.NPCs);
        Fill<CQBNLocRecord>(quest, 5, shape.Locations);
        Fill<CQBNFlagRecord>(quest, 10, shape.Flags);
        std::mt19937 random(5);
        // Kinds and how many records each has; a few indexes miss on purpose.
        const std::pair<std::uint32_t, int> kinds[] = {{0x900, shape.Flags},
                                                       {0x300, shape.NPCs},
                                                       {0x000, shape.Items},
                                                       {0x400, shape.Locations}};
        CQBNBaseSection& codes = *quest.Section(9);
        for (int c = 0; c < shape.Codes; ++c) {
            auto* code = new CQBNMsgRecord(nullptr);
            code->RecordType = 0x23;
            for (int k = 0; k < CQBNMsgRecord::MaxSubRecords; ++k) {
                auto [kind, count] = kinds[k == 0 ? 0 : random() % 4];
                if (count == 0)
                    kind = 0x900, count = shape.Flags;
                const std::uint32_t index = random() % static_cast<std::uint32_t>(count + 2);
                code->SubRecords[k].SectNumber = kind | (index & 0xFF);
                code->SubRecords[k].SectKind = static_cast<std::uint16_t>(kind >> 8);
                code->SubRecords[k].SectIndex = index;
            }
            codes.Insert(codes.Count() + 1, std::unique_ptr<CQBNBaseRecord>(code));
        }
        quest.Write(Path);
        Bytes = std::filesystem::file_size(Path);
    }
    ~TQuestFile() { std::filesystem::remove(Path); }

    std::string Path;
    std::uintmax_t Bytes = 0;
};

void BM_ReadQuest(benchmark::State& state, const TShape& shape) {
    const TQuestFile file(shape);
    for (auto _ : state) {
        CQBNFile quest(file.Path, nullptr);
        benchmark::DoNotOptimize(quest.Section(9)->Count());
    }
    state.counters["bytes"] = static_cast<double>(file.Bytes);
}

void BM_ResolveReferences(benchmark::State& state, const TShape& shape) {
    const TQuestFile file(shape);
    const CQBNFile quest(file.Path, nullptr);
    CQuestReferences refs;
    for (auto _ : state) {
        refs.Rebuild(quest);
        benchmark::DoNotOptimize(refs.Target(1, 1).Kind);
    }
    std::size_t found = 0;
    for (std::uint32_t rank = 1; rank <= refs.CodeCount(); ++rank)
        for (int sub = 1; sub <= 5; ++sub)
            found += refs.Target(rank, sub).Kind == CQuestReferences::TKind::Found;
    if (refs.CodeCount() != static_cast<std::uint32_t>(shape.Codes) || found == 0)
        state.SkipWithError("the references were not resolved");
    state.counters["found"] = static_cast<double>(found);
}

BENCHMARK_CAPTURE(BM_ReadQuest, mixed, Mixed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResolveReferences, mixed, Mixed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadQuest, flags, Flags)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResolveReferences, flags, Flags)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nResolving every reference against reading the quest, same run:\n");
    PrintRatio(report, "Resolve, mixed 64 KiB quest", "BM_ResolveReferences/mixed",
               "BM_ReadQuest/mixed", 2, Microseconds);
    PrintRatio(report, "Resolve, 7,000 States", "BM_ResolveReferences/flags", "BM_ReadQuest/flags",
               2, Microseconds);
    benchmark::Shutdown();
    return 0;
}
