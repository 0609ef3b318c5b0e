// The hash database dialog over a database of 1,000,000 strings: opening it
// (Prepare, then showing it until it has painted) against copying the
// database's strings into a std::vector<std::string>, and switching to the
// "String" order against std::sort of those copies, all in the same run. The
// summary at the end gives the ratios against the targets.

#include "ComputeHash.h"
#include "FUpdateForm.h"
#include "MessageBox.h"
#include "THashList.h"

#include "BenchNames.h"
#include "BenchSummary.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Entries = 1'000'000;

// Identifiers of 5 to 24 bytes in mixed case, some with underscores and
// digits, a few with Latin-1 letters: what the "String" order has to fold.
std::string Name(std::mt19937& random) {
    static const char* const Parts[] = {"quest", "Item", "npc",  "Gold", "door",  "_",
                                        "key",   "Mob",  "time", "Done", "guild", "\xE9t\xE9",
                                        "flag",  "Ring", "mage", "Dead", "2",     "07"};
    return MakeName(random, Parts);
}

struct TFixture {
    TFixture() {
        Folder = fs::temp_directory_path() /
                 ("lantern-hashtools-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(Folder);
        // A loaded HashList.hld: distinct strings, all read at once.
        std::mt19937 random(1995);
        std::unordered_set<std::string> names;
        while (names.size() < Entries)
            names.insert(Name(random));
        const fs::path words = Folder / "words.txt";
        std::FILE* file = std::fopen(words.string().c_str(), "w");
        for (const std::string& name : names)
            std::fprintf(file, "%s\n", name.c_str());
        std::fclose(file);
        Database = std::make_unique<THashList>((Folder / "HashList.hld").string());
        Database->LoadWordFile(words.string());
        Form = std::make_unique<TUpdateForm>(*Database);
    }
    ~TFixture() {
        Form.reset();
        Database.reset();
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    fs::path Folder;
    std::unique_ptr<THashList> Database;
    std::unique_ptr<TUpdateForm> Form;
};

// Made after the application object and destroyed before it, with the dialog.
std::unique_ptr<TFixture> TheFixture;

TFixture& Fixture() {
    if (!TheFixture)
        TheFixture = std::make_unique<TFixture>();
    return *TheFixture;
}

void Paint(TUpdateForm& form) {
    form.ListBox->viewport()->repaint();
    QApplication::processEvents();
}

// Prepare, show, and the first paint of the list; then closed again.
void BM_OpenDialog(benchmark::State& state) {
    TUpdateForm& form = *Fixture().Form;
    for (auto _ : state) {
        form.Prepare();
        form.show();
        Paint(form);
        benchmark::DoNotOptimize(form.ListBox->model()->rowCount());
        state.PauseTiming();
        form.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(Fixture().Database->Count());
}

void BM_BaselineCopyStrings(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> strings;
        strings.reserve(Fixture().Database->Count());
        Fixture().Database->FillStrings(strings);
        benchmark::DoNotOptimize(strings.data());
    }
}

// From "Hash" to "String" order by a click, as the user does, with the paint.
void BM_StringOrder(benchmark::State& state) {
    TUpdateForm& form = *Fixture().Form;
    form.Prepare();
    form.show();
    Paint(form);
    for (auto _ : state) {
        form.SortByString->click();
        Paint(form);
        state.PauseTiming();
        form.SortByHash->click();
        state.ResumeTiming();
    }
    form.hide();
}

void BM_BaselineSortCopies(benchmark::State& state) {
    std::vector<std::string> strings;
    Fixture().Database->FillStrings(strings);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> copies = strings;
        state.ResumeTiming();
        std::sort(copies.begin(), copies.end());
        benchmark::DoNotOptimize(copies.data());
    }
}

} // namespace

BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BaselineCopyStrings)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StringOrder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BaselineSortCopies)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TRecordingMessageBox quiet; // the missing HashList.hld of the fixture
    benchmark::Initialize(&argc, argv);
    Fixture();
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nBaseline: the database's strings copied into a std::vector<std::string>\n");
    PrintRatio(report, "Prepare + show, 1M strings", "BM_OpenDialog/iterations:10",
               "BM_BaselineCopyStrings/iterations:10", 2, Milliseconds);
    std::printf("Baseline: std::sort of those copies\n");
    PrintRatio(report, "\"String\" order, 1M strings", "BM_StringOrder/iterations:5",
               "BM_BaselineSortCopies/iterations:5", 2, Milliseconds);
    TheFixture.reset();
    benchmark::Shutdown();
    return 0;
}
