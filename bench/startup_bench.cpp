// Start-up: building the main window (its menus, status bar, the hash
// database and the code-record type list; the start-up box answered at once)
// against baselines measured in the same run: a bare QMainWindow with an MDI
// area, and, with a 1,000,000-entry HashList.hld, the hash database's own
// load of that file. The targets are absolute margins over the baselines.

#include "AppPath.h"
#include "ComputeHash.h"
#include "MessageBox.h"
#include "THashList.h"
#include "TLanternApplication.h"
#include "TModalRunner.h"
#include "main.h"

#include "BenchSummary.h"

#include <benchmark/benchmark.h>

#include <QMainWindow>
#include <QMdiArea>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;
// Used both to reserve the entries and to bound the loop that makes them, so the vector does not
// reallocate while it fills.
constexpr int LargeEntries = 1'000'000;

// Each benchmark calls this inside SetIterationTime, so the clock stops there and the teardown
// after it is not counted.
double Seconds(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// A data folder with the shipped CodeList.dat and a HashList.hld of a million
// distinct variable-like names in hash order.
struct TLargeFolder {
    // The random suffix keeps runs at the same time out of each other's folder. main sets the
    // executable path first, because CodeList.dat is copied from that folder; a failed copy
    // throws.
    TLargeFolder() {
        Folder = fs::temp_directory_path() /
                 ("lantern-startup-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(Folder);
        fs::copy_file(ExecutableFolder() + "CodeList.dat", Folder / "CodeList.dat");
        std::vector<std::pair<std::uint32_t, std::string>> entries;
        entries.reserve(LargeEntries);
        static const char* const Syllables[] = {"ka", "ro", "mi",  "the", "an",  "dor", "ul",
                                                "se", "va", "gri", "on",  "tel", "ba",  "ix"};
        for (int i = 0; i < LargeEntries; ++i) {
            std::string name;
            // Writes i in base 14, lowest digit first, one syllable per digit; the empty test lets
            // 0 still give "ka". For i = 15 the digits are 1 and 1, giving "roro", and the suffix
            // 15 % 97 makes it "roro15".
            for (int n = i; n > 0 || name.empty(); n /= 14)
                name += Syllables[n % 14];
            name += std::to_string(i % 97);
            // std::move is only a cast here: the string is moved inside emplace_back, after
            // ComputeHash has returned, so the hash covers the whole name.
            entries.emplace_back(ComputeHash(name), std::move(name));
        }
        // Only the hash is compared, so names that share one stay in the order they were
        // generated.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::FILE* file = std::fopen((Folder / "HashList.hld").c_str(), "w");
        for (const auto& [hash, text] : entries)
            std::fprintf(file, "0x%08X\t%s\n", hash, text.c_str());
        std::fclose(file);
    }
    ~TLargeFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor; the
        // folder is then left behind.
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    // Ends in a slash because a file name is appended to it directly.
    std::string Path() const { return Folder.string() + "/"; }

    fs::path Folder;
};

// Set by main before the benchmarks run, as a registered function receives only its state.
TLargeFolder* Large = nullptr;

void BM_BareFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = TClock::now();
        auto frame = std::make_unique<QMainWindow>();
        frame->setCentralWidget(new QMdiArea(frame.get()));
        state.SetIterationTime(Seconds(start));
        frame.reset();
    }
}
BENCHMARK(BM_BareFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BuildMainForm(benchmark::State& state, const std::string& folder) {
    // Declared outside the loop so that it covers each construction without being timed itself.
    TAnsweringModalRunner startupBox;
    for (auto _ : state) {
        const auto start = TClock::now();
        auto form = std::make_unique<TMainForm>(folder);
        state.SetIterationTime(Seconds(start));
        // Read after the time is stored, so the count adds nothing to it.
        benchmark::DoNotOptimize(form->HashList().Count());
        form.reset();
    }
}

void BM_MainFormShipped(benchmark::State& state) {
    BuildMainForm(state, ExecutableFolder());
}
BENCHMARK(BM_MainFormShipped)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainFormLarge(benchmark::State& state) {
    BuildMainForm(state, Large->Path());
}
// The fixed count and manual time become part of the reported name, "/iterations:10/manual_time",
// which main looks up.
BENCHMARK(BM_MainFormLarge)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HashListLoadLarge(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = TClock::now();
        auto list = std::make_unique<THashList>(Large->Path() + "HashList.hld");
        state.SetIterationTime(Seconds(start));
        benchmark::DoNotOptimize(list->Count());
        list.reset();
    }
}
BENCHMARK(BM_HashListLoadLarge)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// measured - baseline against an absolute margin, with the ratio beside it.
void PrintMargin(const TSummaryReporter& report, const char* what, const std::string& measured,
                 const std::string& baseline, double marginMs) {
    // A benchmark left out by a filter has no entry, and then no line is printed.
    const auto m = report.Seconds.find(measured);
    const auto b = report.Seconds.find(baseline);
    if (m == report.Seconds.end() || b == report.Seconds.end())
        return;
    // Seconds become milliseconds: 0.150 s against 0.140 s prints 1.07x and +10.00 ms, which meets
    // a margin of 20.
    const double overMs = (m->second - b->second) * 1e3;
    std::printf("%-30s %8.2f ms vs %8.2f ms: %.2fx, %+.2f ms (target at most +%.0f ms: %s)\n", what,
                m->second * 1e3, b->second * 1e3, m->second / b->second, overMs, marginMs,
                overMs <= marginMs ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc > 0)
        SetExecutablePath(argv[0]);
    TLanternApplication app(argc, argv);
    TRecordingMessageBox quiet;
    benchmark::Initialize(&argc, argv);
    // Built after the executable path is set and before a benchmark reads Large; writing the
    // million entries falls outside the timings.
    TLargeFolder large;
    Large = &large;
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf(
        "\nMain window built (start-up box answered at once), against the same run's baselines\n");
    PrintMargin(report, "shipped data vs bare frame", "BM_MainFormShipped/manual_time",
                "BM_BareFrame/manual_time", 20);
    PrintMargin(report, "1M-entry hash list vs its load",
                "BM_MainFormLarge/iterations:10/manual_time",
                "BM_HashListLoadLarge/iterations:10/manual_time", 20);
    Large = nullptr;
    benchmark::Shutdown();
    return 0;
}
