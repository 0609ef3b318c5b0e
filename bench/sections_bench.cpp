// Entering a record page of the largest section a quest can hold: about 8,000
// Flag records fit in 64 KiB. The first entry titles the page, fills its list
// box with every record's line and shows the first record. It is set against
// a baseline measured in the same run: appending the same 8,000 lines to a
// plain vector. Run without arguments for the ratio against the target.

#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "FakeQuestForm.h"

#include "BenchSummary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Records = 8000;

// Section 10 of a quest bound to the tests' window of plain holders, with
// Records Flag records.
struct TPage {
    TPage() {
        // Inserting at the head keeps building linear.
        for (int i = Records - 1; i >= 0; --i) {
            auto* record = new CQBNFlagRecord(&Form);
            record->Index = static_cast<std::uint16_t>(i);
            Section.Insert(1, std::unique_ptr<CQBNBaseRecord>(record));
        }
    }

    TFakeQuestForm Form;
    CQBNFile File{&Form};
    CQBNBaseSection& Section = *File.Section(10);
    std::vector<std::string>& Lines = Form.Flags.List.Lines;
};

void BM_EnterPage(benchmark::State& state) {
    TPage page;
    for (auto _ : state) {
        page.Section.Shown = false;
        page.Section.EnterPage();
        benchmark::DoNotOptimize(page.Lines.data());
    }
    if (page.Lines.size() != Records + 1u || page.Lines[1] != "Flag #1")
        state.SkipWithError("the page was not filled");
}
BENCHMARK(BM_EnterPage)->Unit(benchmark::kMicrosecond);

void BM_BaselineAppendLines(benchmark::State& state) {
    std::vector<std::string> texts;
    {
        TPage page;
        for (const CQBNBaseRecord* record : page.Section)
            texts.push_back(record->ListText());
    }
    std::vector<std::string> lines;
    for (auto _ : state) {
        lines.clear();
        for (const std::string& text : texts)
            lines.push_back(text);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_BaselineAppendLines)->Unit(benchmark::kMicrosecond);

// For scale only: the records' own cost, their lines made and appended from
// a plain vector of records, without the section.
void BM_ReferenceRecordLines(benchmark::State& state) {
    std::vector<std::unique_ptr<CQBNFlagRecord>> records;
    for (int i = 0; i < Records; ++i) {
        records.push_back(std::make_unique<CQBNFlagRecord>(nullptr));
        records.back()->Index = static_cast<std::uint16_t>(i);
    }
    std::vector<std::string> lines;
    for (auto _ : state) {
        lines.clear();
        for (const auto& record : records)
            lines.push_back(record->ListText());
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ReferenceRecordLines)->Unit(benchmark::kMicrosecond);

// For scale only: the list filled by a Get per rank, each walking the chain
// from its head, as a fill without the single walk would.
void BM_ReferenceFillByRank(benchmark::State& state) {
    TPage page;
    for (auto _ : state) {
        page.Form.Flags.List.Clear();
        for (std::uint32_t rank = 1; rank <= page.Section.Count(); ++rank)
            page.Form.Flags.List.Append(page.Section.Get(rank)->ListText());
        page.Form.Flags.List.Append("<new>");
        benchmark::DoNotOptimize(page.Lines.data());
    }
}
BENCHMARK(BM_ReferenceFillByRank)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nAgainst appending the same %d lines to a vector, same run:\n", Records);
    PrintRatio(report, "EnterPage, first entry", "BM_EnterPage", "BM_BaselineAppendLines", 5,
               Microseconds);
    PrintRatio(report, "Record lines alone (reference)", "BM_ReferenceRecordLines",
               "BM_BaselineAppendLines", 0, Microseconds);
    PrintRatio(report, "Fill by rank (reference)", "BM_ReferenceFillByRank",
               "BM_BaselineAppendLines", 0, Microseconds);
    benchmark::Shutdown();
    return 0;
}
