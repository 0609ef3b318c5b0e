// The cost of recording undo steps on the largest page a quest can hold
// (about 8,000 Flag records fit in 64 KiB): an Insert and a Delete through
// the history, set against the same two page operations without it, measured
// in the same run; and Undo with Redo of such a step. Run without arguments
// for the ratios.

#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNHistory.h"
#include "FakeQuestForm.h"
#include "QBNEventDispatcher.h"

#include "BenchSummary.h"

#include <benchmark/benchmark.h>
#include <memory>

#include <cstdio>

namespace {

constexpr int Records = 8000;

// Section 10 of a quest bound to the tests' window of plain holders, with
// Records Flag records, its page entered.
struct TPage {
    TPage() {
        for (int i = Records - 1; i >= 0; --i) {
            auto* record = new CQBNFlagRecord(&Form);
            record->Index = static_cast<std::uint16_t>(i);
            File.Section(10)->Insert(1, std::unique_ptr<CQBNBaseRecord>(record));
        }
        QBN::EventDispatcher(File, 10, seEnter);
    }

    TFakeQuestForm Form;
    CQBNFile File{&Form};
};

void BM_InsertDeleteDirect(benchmark::State& state) {
    TPage page;
    for (auto _ : state) {
        QBN::EventDispatcher(page.File, 10, seInsert);
        QBN::EventDispatcher(page.File, 10, seDelete);
    }
    if (page.File.Section(10)->Count() != Records)
        state.SkipWithError("the page lost records");
}
BENCHMARK(BM_InsertDeleteDirect)->Unit(benchmark::kMicrosecond);

void BM_InsertDeleteRecorded(benchmark::State& state) {
    TPage page;
    CQBNHistory history(page.File);
    for (auto _ : state) {
        QBN::EventDispatcher(page.File, 10, seInsert);
        QBN::EventDispatcher(page.File, 10, seDelete);
    }
    if (page.File.Section(10)->Count() != Records ||
        history.UndoCount() != 2 * static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("the steps were not recorded");
}
BENCHMARK(BM_InsertDeleteRecorded)->Unit(benchmark::kMicrosecond);

void BM_UndoRedo(benchmark::State& state) {
    TPage page;
    CQBNHistory history(page.File);
    QBN::EventDispatcher(page.File, 10, seDelete);
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
    if (page.File.Section(10)->Count() != Records - 1 || history.UndoCount() != 1)
        state.SkipWithError("the step was not taken");
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nAgainst Insert and Delete without the history on %d records, same run:\n",
                Records);
    PrintRatio(report, "Insert and Delete, recorded", "BM_InsertDeleteRecorded",
               "BM_InsertDeleteDirect", 3, Microseconds);
    PrintRatio(report, "Undo and Redo of a Delete", "BM_UndoRedo", "BM_InsertDeleteDirect", 3,
               Microseconds);
    benchmark::Shutdown();
    return 0;
}
