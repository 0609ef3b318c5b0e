// Hash database at the sizes users reach and beyond. Each timed operation is
// set against baselines measured in the same run on the same files, reading
// their lines and nothing else: the ordinary way (std::getline), and the bare
// block reader the loader itself uses. The summary at the end gives the
// ratios against the targets.

#include "CTextReader.h"
#include "ComputeHash.h"
#include "MessageBox.h"
#include "THashList.h"

#include "BenchSummary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TEntry = std::pair<std::uint32_t, std::string>;
using TClock = std::chrono::steady_clock;

// Both sizes serve as keys into Databases and as benchmark arguments, and main spells them out as
// 100000 and 1000000 in the names it looks up, so a change here has to be repeated there.
constexpr int Small = 100'000;
constexpr int Large = 1'000'000;
constexpr int UpdateLines = 100'000;

// Names shaped like quest variables: lower-case syllables, sometimes a digit
// run, 6 to 24 bytes. This hash crowds short strings, so real databases hold
// many strings per hash; the generator keeps that.
class TNameMaker {
  public:
    // The generator is seeded once, so the same seed and standard library give the same names from
    // run to run.
    explicit TNameMaker(unsigned seed) : FRandom(seed) {}

    std::string Next() {
        static const char* const Syllables[] = {"ka", "ro", "mi",  "the", "an",  "dor", "ul",
                                                "se", "va", "gri", "on",  "tel", "ba",  "ix",
                                                "qu", "en", "zo",  "lir", "ha",  "mun", "es"};
        // Both bounds of the distribution are inclusive, hence the minus one.
        std::uniform_int_distribution<std::size_t> pick(0, std::size(Syllables) - 1);
        std::uniform_int_distribution<std::size_t> length(6, 24);
        std::uniform_int_distribution<int> digit(0, 9);
        const std::size_t target = length(FRandom);
        std::string name;
        // Pieces are added until the target is reached, and the resize then cuts off the
        // overshoot. With a target of 7, "gri", "the" and "mun" make 9 bytes, which become
        // "grithem". About one piece in ten is a single digit instead of a syllable.
        while (name.size() < target)
            name +=
                (digit(FRandom) == 0) ? std::to_string(digit(FRandom)) : Syllables[pick(FRandom)];
        name.resize(target);
        return name;
    }

  private:
    std::mt19937 FRandom;
};

struct TFiles {
    fs::path Folder;
    // The keys are 1,000, 10,000, 100,000 and 1,000,000. The smaller databases are prefixes of the
    // same drawn names, so their entries also occur in the larger ones.
    std::map<int, std::string> Databases;      // entries -> HashList.hld-style file
    std::map<int, std::vector<TEntry>> Sorted; // entries -> what the file holds, in order
    std::string Update;                        // unsorted update file for the large one
    std::vector<TEntry> Fresh;                 // entries in no database, for AddItem
};

void WriteLines(const std::string& path, const std::vector<TEntry>& entries) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    // Writes one entry per line, the hash as eight upper-case hex digits, then a tab and the name:
    // hash 0x1A2B with name "karomi" becomes 0x00001A2B, tab, karomi.
    for (const auto& [hash, text] : entries)
        std::fprintf(file, "0x%08X\t%s\n", hash, text.c_str());
    std::fclose(file);
}

// Builds the test data on the first call and returns the same object afterwards. The result is not
// const because the benchmarks use operator[] on its maps, which would add an entry for an unknown
// size, so their arguments must be sizes that were made here.
TFiles& Files() {
    static TFiles files = [] {
        TFiles made;
        // The random suffix keeps simultaneous runs out of each other's folders.
        made.Folder = fs::temp_directory_path() /
                      ("lantern-refdata-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(made.Folder);

        TNameMaker maker(1995);
        // Shared by all the draws below, so a name handed out once is never drawn again. That
        // keeps the new update lines and Fresh apart from the databases.
        std::unordered_set<std::string> seen;
        std::vector<TEntry> all;
        auto draw = [&](std::size_t count, std::vector<TEntry>& into) {
            // The count is the size the vector must reach, not a number to add. Duplicate names
            // are dropped and drawn again.
            while (into.size() < count) {
                std::string name = maker.Next();
                // The set takes a copy, so the name is still whole on the next line. There
                // std::move is only a cast, and the string is moved out inside emplace_back, after
                // the hash has been computed.
                if (seen.insert(name).second)
                    into.emplace_back(ComputeHash(name), std::move(name));
            }
        };
        draw(Large, all);
        for (int size : {1000, 10'000, Small, Large}) {
            std::vector<TEntry> entries(all.begin(), all.begin() + size);
            // Ordered by hash alone; names sharing a hash stay in the order they were drawn.
            std::stable_sort(entries.begin(), entries.end(),
                             [](const TEntry& a, const TEntry& b) { return a.first < b.first; });
            const std::string path =
                (made.Folder / ("db" + std::to_string(size) + ".hld")).string();
            WriteLines(path, entries);
            made.Databases[size] = path;
            made.Sorted[size] = std::move(entries);
        }

        // Nine new lines in ten, one already in the database, shuffled.
        std::vector<TEntry> update;
        // Draws 90,000 unseen names; the loop below tops the update up to 100,000 with picks from
        // the large database, where the same entry may be picked twice.
        draw(UpdateLines * 9 / 10, update);
        std::mt19937 shuffle(7);
        std::uniform_int_distribution<std::size_t> any(0, all.size() - 1);
        while (update.size() < UpdateLines)
            update.push_back(all[any(shuffle)]);
        std::shuffle(update.begin(), update.end(), shuffle);
        made.Update = (made.Folder / "update.hld").string();
        WriteLines(made.Update, update);

        draw(200'000, made.Fresh);
        return made;
    }();
    return files;
}

// Counts the non-empty lines, so each line is looked at and the result depends on the reading. The
// files made here have no empty lines, so GetLines arrives at the same number.
std::size_t ReadLines(const std::string& path) {
    CTextReader reader;
    reader.Open(path);
    std::string_view line;
    std::size_t count = 0;
    while (reader.ReadLine(line))
        count += line.empty() ? 0 : 1;
    return count;
}

std::size_t GetLines(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line))
        ++count;
    return count;
}

// Gives fractional seconds, the unit SetIterationTime expects. The steady clock does not jump when
// the system time is adjusted.
double Seconds(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// ---- baselines

void BM_BaselineReadLines(benchmark::State& state) {
    const std::string& path = Files().Databases[static_cast<int>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLines(path));
}
BENCHMARK(BM_BaselineReadLines)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

void BM_BaselineGetline(benchmark::State& state) {
    const std::string& path = Files().Databases[static_cast<int>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(GetLines(path));
}
BENCHMARK(BM_BaselineGetline)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

// Reads the two files a merge brings together, 1,100,000 lines in all, as the baseline for
// BM_Merge.
void BM_BaselineReadBoth(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadLines(Files().Databases[Large]));
        benchmark::DoNotOptimize(ReadLines(Files().Update));
    }
}
BENCHMARK(BM_BaselineReadBoth)->Unit(benchmark::kMillisecond);

void BM_BaselineGetlineBoth(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetLines(Files().Databases[Large]));
        benchmark::DoNotOptimize(GetLines(Files().Update));
    }
}
BENCHMARK(BM_BaselineGetlineBoth)->Unit(benchmark::kMillisecond);

// ---- the database

void BM_LoadFile(benchmark::State& state) {
    const std::string& path = Files().Databases[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        const auto start = TClock::now();
        // Held by pointer and released at the end of the loop body, after the time has been taken,
        // so the destructor is not counted.
        auto list = std::make_unique<THashList>(path);
        state.SetIterationTime(Seconds(start));
        // The names are all distinct, so the list should hold one entry per line; a short or
        // failed load is reported as an error instead of as a fast time.
        if (list->Count() != state.range(0))
            state.SkipWithError("wrong entry count");
    }
}
BENCHMARK(BM_LoadFile)->Arg(Small)->Arg(Large)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count; the million entries are then loaded just once.
    static THashList list(Files().Databases[Large]);
    std::vector<std::uint32_t> hashes;
    // One hash per entry, repeats included, so a hash shared by many strings is looked up
    // proportionally more often. The shuffle keeps successive lookups from walking the list in
    // order.
    for (const auto& entry : Files().Sorted[Large])
        hashes.push_back(entry.first);
    std::shuffle(hashes.begin(), hashes.end(), std::mt19937(3));
    std::size_t next = 0;
    std::size_t strings = 0;
    for (auto _ : state) {
        const std::string found = list.Lookup(hashes[next]);
        // The generated names hold only letters and digits, so a comma can only be a separator:
        // two commas count as three strings.
        strings += 1 + static_cast<std::size_t>(std::count(found.begin(), found.end(), ','));
        benchmark::DoNotOptimize(found.data());
        next = next + 1 == hashes.size() ? 0 : next + 1;
    }
    state.counters["strings_per_lookup"] =
        static_cast<double>(strings) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Lookup)->Unit(benchmark::kNanosecond);

void BM_LookupUnknown(benchmark::State& state) {
    static THashList list(Files().Databases[Large]);
    std::vector<std::uint32_t> hashes;
    // Fresh names are in no database, yet their hashes may be, since strings share hashes.
    // Flipping the same 16 bits in each gives values that were not computed from those names.
    for (const auto& entry : Files().Fresh)
        hashes.push_back(entry.first ^ 0x5A5A5A5Au);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Lookup(hashes[next]).size());
        next = next + 1 == hashes.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_LookupUnknown)->Unit(benchmark::kNanosecond);

// Time per AddItem of a new entry, at a random place, into a database of N
// entries loaded from its file; the fit over N tells the growth.
void BM_AddItem(benchmark::State& state) {
    constexpr std::size_t Batch = 2000;
    const std::string& path = Files().Databases[static_cast<int>(state.range(0))];
    const std::vector<TEntry>& fresh = Files().Fresh;
    std::size_t offset = 0;
    for (auto _ : state) {
        // Reloaded for each batch so that it starts from N entries again; the load stays outside
        // the timed part. Within a batch the list grows by 2,000.
        THashList list(path);
        const auto start = TClock::now();
        for (std::size_t n = 0; n < Batch; ++n) {
            // Twenty iterations use 40,000 of the 200,000 fresh entries, so none repeats within a
            // run; the modulo only matters if the batch or the iteration count is raised.
            const TEntry& entry = fresh[(offset + n) % fresh.size()];
            list.AddItem(entry.first, entry.second);
        }
        // Divided by the batch so that an iteration reports the time of a single AddItem.
        state.SetIterationTime(Seconds(start) / Batch);
        offset += Batch;
    }
    state.SetComplexityN(state.range(0));
}
// The range yields 1,000, 10,000, 100,000 and 1,000,000, exactly the databases made. The iteration
// count is fixed because each one reports only a 2,000th of its time, and the library would
// otherwise repeat the costly reloads very often to fill its minimum time.
BENCHMARK(BM_AddItem)
    ->RangeMultiplier(10)
    ->Range(1000, Large)
    ->Iterations(20)
    ->UseManualTime()
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kNanosecond);

// Part of every AddString and Merge.
void BM_SaveFile(benchmark::State& state) {
    const std::string work = (Files().Folder / "save.hld").string();
    // SaveFile takes no path, so the list is loaded from a copy and the database the other
    // benchmarks read stays as it is. Overwriting is allowed because the function may run more
    // than once.
    fs::copy_file(Files().Databases[Large], work, fs::copy_options::overwrite_existing);
    THashList copy(work);
    for (auto _ : state)
        copy.SaveFile();
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

void BM_Merge(benchmark::State& state) {
    const std::string work = (Files().Folder / "merge.hld").string();
    for (auto _ : state) {
        // A merge changes the list, so each iteration starts from a new copy and a new load, both
        // untimed.
        fs::copy_file(Files().Databases[Large], work, fs::copy_options::overwrite_existing);
        auto list = std::make_unique<THashList>(work);
        const auto start = TClock::now();
        list->Merge(Files().Update);
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_Merge)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TRecordingMessageBox quiet; // Merge reports its counts in a box
    benchmark::Initialize(&argc, argv);
    // Makes the files before any benchmark runs, so their creation cannot fall into a timed loop.
    Files();
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nBaseline: the same files' lines read with std::getline over std::ifstream\n");
    // These names must match the registered ones exactly, including the suffixes that
    // UseManualTime and Iterations add; altering a registration means altering them here too.
    PrintRatio(report, "LoadFile 100k", "BM_LoadFile/100000/manual_time",
               "BM_BaselineGetline/100000", 3, Milliseconds);
    PrintRatio(report, "LoadFile 1M", "BM_LoadFile/1000000/manual_time",
               "BM_BaselineGetline/1000000", 4, Milliseconds);
    PrintRatio(report, "Merge 100k into 1M", "BM_Merge/iterations:5/manual_time",
               "BM_BaselineGetlineBoth", 4, Milliseconds);
    std::printf("Baseline: the lines split out of 64 KiB blocks by the loader's own reader\n");
    PrintRatio(report, "LoadFile 100k", "BM_LoadFile/100000/manual_time",
               "BM_BaselineReadLines/100000", 3, Milliseconds);
    PrintRatio(report, "LoadFile 1M", "BM_LoadFile/1000000/manual_time",
               "BM_BaselineReadLines/1000000", 4, Milliseconds);
    PrintRatio(report, "Merge 100k into 1M", "BM_Merge/iterations:5/manual_time",
               "BM_BaselineReadBoth", 4, Milliseconds);
    // Looked up with find because a command-line filter may have left this benchmark out. The
    // value is in seconds: 7.5e-7 prints as 750 ns and meets the target.
    const auto lookup = report.Seconds.find("BM_Lookup");
    if (lookup != report.Seconds.end())
        std::printf("Lookup on 1M entries: %.0f ns (target under 1000 ns: %s)\n",
                    lookup->second * 1e9, lookup->second < 1e-6 ? "met" : "MISSED");

    // With an error code, a failed removal does not throw and the run still ends normally.
    std::error_code ignored;
    fs::remove_all(Files().Folder, ignored);
    benchmark::Shutdown();
    return 0;
}
