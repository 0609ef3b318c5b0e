// A hash edit looks its string up at every keystroke. With a database of
// 1,000,000 entries, one keystroke into THashEdit (key event, mask, change
// notification, UpdateString with its lookup, label and tooltip) is set
// against the bare THashList::Lookup of the same values, in the same run.

#include "ComputeHash.h"
#include "MessageBox.h"
#include "THashEdit.h"
#include "THashList.h"

#include "BenchSummary.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Entries = 1'000'000;
constexpr int Targets = 4096;

struct TData {
    std::unique_ptr<THashList> List;
    // Hashes the database knows, typed digit by digit.
    std::vector<std::uint32_t> Targets;
};

TData& Data() {
    static TData data = [] {
        TData made;
        TRecordingMessageBox quiet; // no file: an empty database to fill
        auto missing = std::filesystem::temp_directory_path() / "lantern-hashedit-bench-none.hld";
        made.List = std::make_unique<THashList>(missing.string());
        std::mt19937 random(95);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> length(6, 20);
        for (int i = 0; i < Entries; ++i) {
            std::string name;
            for (int n = length(random); n > 0; --n)
                name.push_back(static_cast<char>(letter(random)));
            name += std::to_string(i);
            made.List->AddItem(ComputeHash(name), name);
            if (i % (Entries / Targets) == 0)
                made.Targets.push_back(ComputeHash(name));
        }
        return made;
    }();
    return data;
}

// The k-th keystroke types digit k % 8 of target k / 8 over the value the
// previous keystrokes left, as a user retyping hashes does.
struct TKeystrokes {
    std::size_t K = 0;
    std::uint32_t Value = 0;

    // The digit typed and the value after it.
    std::pair<int, std::uint32_t> Next() {
        const auto& targets = Data().Targets;
        const std::size_t position = K % 8;
        const std::uint32_t target = targets[(K / 8) % targets.size()];
        const int shift = static_cast<int>(4 * (7 - position));
        const int digit = static_cast<int>((target >> shift) & 15);
        Value = (Value & ~(15u << shift)) | (static_cast<std::uint32_t>(digit) << shift);
        ++K;
        return {digit, Value};
    }
};

void BM_BareLookup(benchmark::State& state) {
    const THashList& list = *Data().List;
    TKeystrokes keys;
    for (auto _ : state) {
        std::string text = list.Lookup(keys.Next().second);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_BareLookup)->Unit(benchmark::kMicrosecond);

void BM_Keystroke(benchmark::State& state) {
    THashEdit edit;
    edit.SetHashList(Data().List.get());
    edit.SetHash(0);
    TKeystrokes keys;
    std::size_t modified = 0;
    QObject::connect(&edit, &THashEdit::OnModified, [&] { ++modified; });
    for (auto _ : state) {
        // The caret before the k-th digit position: "0x " and a blank per byte.
        const std::size_t position = keys.K % 8;
        edit.HexHashEdit->setCursorPosition(static_cast<int>(3 + position + position / 2));
        const int digit = keys.Next().first;
        const QString text(QLatin1Char("0123456789ABCDEF"[digit]));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit < 10 ? digit : 0), Qt::NoModifier,
                        text);
        QApplication::sendEvent(edit.HexHashEdit, &press);
    }
    if (edit.HexHashEdit->GetLongValue() != keys.Value)
        state.SkipWithError("the edit did not take the keys");
    state.counters["modified"] = static_cast<double>(modified);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_SetHash(benchmark::State& state) {
    THashEdit edit;
    edit.SetHashList(Data().List.get());
    TKeystrokes keys;
    for (auto _ : state)
        edit.SetHash(keys.Next().second);
}
BENCHMARK(BM_SetHash)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Data();
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nBaseline: THashList::Lookup of the same values, %d entries\n", Entries);
    PrintRatio(report, "Keystroke into THashEdit", "BM_Keystroke", "BM_BareLookup", 0,
               Microseconds);
    PrintRatio(report, "SetHash", "BM_SetHash", "BM_BareLookup", 0, Microseconds);
    const auto keystroke = report.Seconds.find("BM_Keystroke");
    if (keystroke != report.Seconds.end())
        std::printf("Keystroke: %.1f us (target under 1000 us: %s)\n", keystroke->second * 1e6,
                    keystroke->second < 1e-3 ? "met" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
