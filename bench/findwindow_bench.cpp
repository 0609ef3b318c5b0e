// Finding, filtering and the Problems panel on the largest quests, with a
// hash database of 1,000,000 names, each against a plain baseline measured in
// the same run:
// - Find over the whole quest (a quest that fills the 64 KiB a quest file can
//   address with records of every kind, half of them named) against a plain
//   scan of the same records' fields and of the names behind their hashes;
// - a keystroke in the filter of an 8,184-line page (the Flags of a quest
//   made of Flags alone) against a plain substring scan of the same lines as
//   they show (text and name) and the list's refill with what matched;
// - the Problems panel's refresh after a commit against lint of the same
//   quest in memory.
// Run without arguments for the ratios against the targets.

#include "CQBNCharRecord.h"
#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNItemRecord.h"
#include "CQBNLenRecord.h"
#include "CQBNLocRecord.h"
#include "CQBNMobRecord.h"
#include "CQBNMsgRecord.h"
#include "CQuestSearch.h"
#include "ComputeHash.h"
#include "FChildForm.h"
#include "LintCommand.h"
#include "QuestSections.h"
#include "TCodeList.h"
#include "THashList.h"
#include "TListBox.h"
#include "TQuestLinesView.h"
#include "TQuestProblemsView.h"
#include "TQuestWindowHost.h"
#include "TRecordPage.h"

#include "BenchHost.h"
#include "BenchNames.h"
#include "BenchSummary.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int Entries = 1'000'000;
constexpr int FlagPage = (65535 - CQBNFile::HeaderSize) / 8; // 8,184 lines

QTemporaryDir* Folder = nullptr;
std::string MixedPath, FlagsPath;
std::vector<std::uint32_t> NamedHashes;

std::string Name(std::mt19937& random) {
    static const char* const Parts[] = {"quest", "Item", "npc",  "Gold", "door",  "_",
                                        "key",   "Mob",  "time", "Done", "guild", "Ring",
                                        "flag",  "mage", "Dead", "2",    "07",    "thief"};
    return MakeName(random, Parts);
}

// The frame with a hash database of Entries names, every 97th hash kept in
// NamedHashes.
class THost : public TBenchHost {
  public:
    THost()
        : TBenchHost(
              QFile::encodeName(Folder->filePath(QStringLiteral("HashList.hld"))).toStdString()) {
        std::mt19937 random(1995);
        std::unordered_set<std::string> names;
        while (names.size() < Entries)
            names.insert(Name(random));
        const std::string words =
            QFile::encodeName(Folder->filePath(QStringLiteral("words.txt"))).toStdString();
        std::FILE* file = std::fopen(words.c_str(), "w");
        int k = 0;
        for (const std::string& name : names) {
            std::fprintf(file, "%s\n", name.c_str());
            if (++k % 97 == 0)
                NamedHashes.push_back(ComputeHash(name));
        }
        std::fclose(file);
        Hashes.LoadWordFile(words);
    }
};
THost* Host = nullptr;

// Half the records named from the database, the others not.
std::uint32_t HashFor(int k) {
    return k % 2 == 0 ? NamedHashes[static_cast<std::size_t>(k) % NamedHashes.size()]
                      : 0x40000000u + static_cast<std::uint32_t>(k);
}

template <class R> R* Add(CQBNFile& quest, std::uint32_t section, int k) {
    auto* record = new R(nullptr);
    if constexpr (requires { record->Index; })
        record->Index = static_cast<decltype(record->Index)>(k);
    if constexpr (requires { record->Hash; })
        record->Hash = HashFor(k);
    CQBNBaseSection& s = *quest.Section(section);
    s.Insert(s.Count() + 1, std::unique_ptr<CQBNBaseRecord>(record));
    return record;
}

void WriteQuests() {
    CQBNFile mixed(nullptr);
    for (int k = 0; k < 600; ++k) {
        Add<CQBNItemRecord>(mixed, 1, k);
        Add<CQBNCharRecord>(mixed, 4, k);
    }
    for (int k = 0; k < 250; ++k) {
        Add<CQBNLocRecord>(mixed, 5, k);
        Add<CQBNMobRecord>(mixed, 8, k);
    }
    for (int k = 0; k < 200; ++k)
        Add<CQBNLenRecord>(mixed, 7, k);
    const int codes = 200;
    for (int k = 0; k < codes; ++k) {
        auto* code = new CQBNMsgRecord(nullptr);
        code->RecordType = 0x1E;
        code->SubCount = 3;
        // State k, NPC k (some of them missing), Location k % 250.
        const std::uint32_t words[3] = {0x900, 0x300, 0x400};
        const std::uint32_t indexes[3] = {static_cast<std::uint32_t>(k),
                                          static_cast<std::uint32_t>(k * 4),
                                          static_cast<std::uint32_t>(k % 250)};
        for (int s = 0; s < 3; ++s) {
            code->SubRecords[s].SectNumber = words[s] | (indexes[s] & 0xFF);
            code->SubRecords[s].SectKind = static_cast<std::uint16_t>(words[s] >> 8);
            code->SubRecords[s].SectIndex = indexes[s];
        }
        CQBNBaseSection& s = *mixed.Section(9);
        s.Insert(s.Count() + 1, std::unique_ptr<CQBNBaseRecord>(code));
    }
    const int used =
        CQBNFile::HeaderSize + 600 * 19 + 600 * 20 + 250 * 24 + 250 * 14 + 200 * 33 + codes * 87;
    for (int k = 0; k < (65535 - used) / 8; ++k)
        Add<CQBNFlagRecord>(mixed, 10, k);
    MixedPath = QFile::encodeName(Folder->filePath(QStringLiteral("A0A00Y01.qbn"))).toStdString();
    mixed.Write(MixedPath);

    CQBNFile flags(nullptr);
    for (int k = 0; k < FlagPage; ++k)
        Add<CQBNFlagRecord>(flags, 10, k);
    FlagsPath = QFile::encodeName(Folder->filePath(QStringLiteral("A0A00Y02.qbn"))).toStdString();
    flags.Write(FlagsPath);
}

std::unique_ptr<TChildForm> OpenOn(const std::string& path, int section) {
    auto window = std::make_unique<TChildForm>(Host);
    window->resize(900, 700);
    window->show();
    if (!window->OpenQuest(path))
        return nullptr;
    TRecordPage* page = window->RecordPage(section);
    window->Pages()->setCurrentWidget(page);
    window->EnterSheet(page);
    QApplication::processEvents();
    return window;
}

// ---- find

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool Contains(const std::string& text, const std::string& lower) {
    if (lower.empty() || text.size() < lower.size())
        return false;
    for (std::size_t at = 0; at + lower.size() <= text.size(); ++at) {
        std::size_t k = 0;
        while (k < lower.size() && Lower(text[at + k]) == lower[k])
            ++k;
        if (k == lower.size())
            return true;
    }
    return false;
}

// The plain scan: every value of every record compared, every hash's name
// looked up and searched.
std::size_t PlainScan(const CQBNFile& quest, const THashList& hashes, const std::string& lower,
                      std::optional<std::uint32_t> value) {
    std::size_t found = 0;
    const auto values = [&](std::initializer_list<std::uint32_t> all) {
        for (std::uint32_t v : all)
            if (v == value)
                ++found;
    };
    const auto name = [&](std::uint32_t hash) {
        const std::string text = hashes.Lookup(hash);
        if (text != "(Unknown)" && Contains(text, lower))
            ++found;
    };
    for (const std::uint32_t section : PageSections)
        for (const CQBNBaseRecord* record : *quest.Section(section)) {
            if (auto* r = dynamic_cast<const CQBNItemRecord*>(record)) {
                values({r->Index, r->Type, r->Category, r->SubCategory, r->Hash, r->MsgID1,
                        r->MsgID2});
                name(r->Hash);
            } else if (auto* r = dynamic_cast<const CQBNCharRecord*>(record)) {
                values({r->Index, r->Gender, r->Face, r->Unknown, r->Group, r->Hash, r->MsgID1,
                        r->MsgID2});
                name(r->Hash);
            } else if (auto* r = dynamic_cast<const CQBNLocRecord*>(record)) {
                values({r->Index, r->General, r->Secondary, r->Type, r->Unknown, r->Garbage,
                        r->Hash, r->MsgID1, r->MsgID2});
                name(r->Hash);
            } else if (auto* r = dynamic_cast<const CQBNLenRecord*>(record)) {
                values({r->Index, r->Unknown1, r->Unknown2, r->Type, r->Minimum, r->Maximum,
                        r->Link1, r->Link2, r->Hash});
                name(r->Hash);
            } else if (auto* r = dynamic_cast<const CQBNMobRecord*>(record)) {
                values({r->Index, r->MobType, r->Unknown1, r->Hash});
                name(r->Hash);
            } else if (auto* r = dynamic_cast<const CQBNFlagRecord*>(record)) {
                values({r->Index, r->IsGlobal, r->GlobalRef, r->Hash});
                name(r->Hash);
            } else if (auto* r = dynamic_cast<const CQBNMsgRecord*>(record)) {
                values({r->RecordType, r->SubCount, r->MsgID, r->Unknown4});
                for (int k = 0; k < r->SubCount && k < 5; ++k)
                    values({r->SubRecords[k].SectNumber, r->SubRecords[k].SectIndex,
                            r->SubRecords[k].Extra});
            }
        }
    return found;
}

// A word and a word that is a hex number as well.
const char* const Queries[] = {"ring", "1f"};

void BM_FindWholeQuest(benchmark::State& state) {
    const CQBNFile quest(MixedPath, nullptr);
    const CQuestSearch search(&Host->Hashes, &Host->Types);
    const TSearchQuery query(Queries[state.range(0)]);
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = search.Find(quest, query).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FindWholeQuest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first find of a window, before any name was looked up.
void BM_FirstFindWholeQuest(benchmark::State& state) {
    const CQBNFile quest(MixedPath, nullptr);
    const TSearchQuery query(Queries[state.range(0)]);
    std::size_t hits = 0;
    for (auto _ : state) {
        const CQuestSearch search(&Host->Hashes, &Host->Types);
        hits = search.Find(quest, query).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FirstFindWholeQuest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BaselinePlainScan(benchmark::State& state) {
    const CQBNFile quest(MixedPath, nullptr);
    const TSearchQuery query(Queries[state.range(0)]);
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = PlainScan(quest, Host->Hashes, query.Lower, query.Hex);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_BaselinePlainScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- a keystroke in the filter of the 8,184 Flags

// The box's text goes from "rin" to "ring" and back: one key each time.
const char* const Keystrokes[] = {"rin", "ring"};

void BM_FilterKeystroke(benchmark::State& state) {
    const auto window = OpenOn(FlagsPath, 10);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    QLineEdit* filter = window->Lines()->Filter(10);
    TListBox* list = window->RecordPage(10)->List();
    int k = 0;
    for (auto _ : state) {
        filter->setText(QString::fromLatin1(Keystrokes[k++ % 2]));
        benchmark::DoNotOptimize(list->ShownCount());
    }
    state.counters["lines"] = static_cast<double>(list->LineCount());
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_BaselineScanAndRefill(benchmark::State& state) {
    const auto window = OpenOn(FlagsPath, 10);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    TListBox* source = window->RecordPage(10)->List();
    // The lines as they show: the text, then the name.
    std::vector<std::string> lines;
    for (int line = 0; line + 1 < source->LineCount(); ++line)
        lines.push_back(source->LineText(line).toStdString() + "  " +
                        source->LineNote(line).toStdString());
    TListBox list;
    list.resize(200, 400);
    list.show();
    int k = 0;
    for (auto _ : state) {
        const std::string lower = Keystrokes[k++ % 2];
        list.Clear();
        for (const std::string& line : lines)
            if (Contains(line, lower))
                list.Append(line);
        list.Append("<new>");
        list.SelectLine(0);
        benchmark::DoNotOptimize(list.LineCount());
    }
}
BENCHMARK(BM_BaselineScanAndRefill)->Unit(benchmark::kMillisecond);

// ---- Problems

void BM_ProblemsRefresh(benchmark::State& state) {
    const auto window = OpenOn(MixedPath, 9);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    for (auto _ : state)
        window->Problems()->Refresh();
    state.counters["findings"] = static_cast<double>(window->Problems()->Findings().size());
}
BENCHMARK(BM_ProblemsRefresh)->Unit(benchmark::kMillisecond);

void BM_BaselineLintInMemory(benchmark::State& state) {
    const auto window = OpenOn(MixedPath, 9);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    const TLintData data(Host->Hashes, Host->Types);
    std::size_t findings = 0;
    for (auto _ : state) {
        findings = LintQuest(*window->QBNFile(), data).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_BaselineLintInMemory)->Unit(benchmark::kMillisecond);

// For scale: what the panel prepares once per window (and again after the
// database has changed), the known hashes of the 1,000,000 names.
void BM_LintDataOfTheDatabase(benchmark::State& state) {
    for (auto _ : state) {
        const TLintData data(Host->Hashes, Host->Types);
        benchmark::DoNotOptimize(&data);
    }
}
BENCHMARK(BM_LintDataOfTheDatabase)->Unit(benchmark::kMillisecond);

// For scale: a whole commit of a Code record in the window, every view
// refreshed (the problems among them).
void BM_CommitInTheWindow(benchmark::State& state) {
    const auto window = OpenOn(MixedPath, 9);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    TRecordPage* page = window->RecordPage(9);
    for (auto _ : state) {
        page->Changed = true;
        window->OKButtonsClick(page->OKButton());
    }
}
BENCHMARK(BM_CommitInTheWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    Folder = &folder;
    THost host;
    Host = &host;
    WriteQuests();

    benchmark::Initialize(&argc, argv);
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nAgainst the plain work, a database of %d names:\n", Entries);
    PrintRatio(report, "First find \"ring\", whole quest", "BM_FirstFindWholeQuest/0",
               "BM_BaselinePlainScan/0", 2, Milliseconds);
    PrintRatio(report, "First find \"1f\", whole quest", "BM_FirstFindWholeQuest/1",
               "BM_BaselinePlainScan/1", 2, Milliseconds);
    PrintRatio(report, "Find \"ring\" again", "BM_FindWholeQuest/0", "BM_BaselinePlainScan/0", 2,
               Milliseconds);
    PrintRatio(report, "Find \"1f\" again", "BM_FindWholeQuest/1", "BM_BaselinePlainScan/1", 2,
               Milliseconds);
    PrintRatio(report, "Filter keystroke, 8,184 lines", "BM_FilterKeystroke",
               "BM_BaselineScanAndRefill", 2, Milliseconds);
    PrintRatio(report, "Problems after a commit", "BM_ProblemsRefresh", "BM_BaselineLintInMemory",
               2, Milliseconds);
    PrintRatio(report, "Whole commit (reference)", "BM_CommitInTheWindow",
               "BM_BaselineLintInMemory", 0, Milliseconds);
    benchmark::Shutdown();
    return 0;
}
