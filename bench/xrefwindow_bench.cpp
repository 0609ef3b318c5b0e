// What the references cost the quest window on the largest quest they can
// make: 4,000 States and the 385 Code records that fill the rest of the
// 64 KiB a quest file can address, five sub-records each, every Code naming
// State 0 first. A committed Code record (OK with a changed record) makes the
// window resolve every reference again and refresh the rows and lists; the
// baseline, measured in the same run on the same window, is the section's own
// commit through the dispatcher, which stores the record and refills the
// Codes list without the window around it. Showing another State, whose
// "Used by" list has to be refilled (State 0's holds all 385 Codes), is
// measured the same way against the section's select. Run without arguments
// for the ratios against the targets.

#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "CQBNMsgRecord.h"
#include "CQuestReferences.h"
#include "FChildForm.h"
#include "QBNEventDispatcher.h"
#include "TCodeList.h"
#include "THashList.h"
#include "TListBox.h"
#include "TQuestHistory.h"
#include "TQuestReferencesView.h"
#include "TQuestWindowHost.h"
#include "TRecordPage.h"
#include "TUsedByList.h"

#include "BenchHost.h"
#include "BenchSummary.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int States = 4000;
constexpr int Codes = (65535 - CQBNFile::HeaderSize - States * 8) / 87;

QTemporaryDir* Folder = nullptr;
std::string QuestPath;

TBenchHost* Host = nullptr;

void WriteQuest() {
    CQBNFile quest(nullptr);
    CQBNBaseSection& flags = *quest.Section(10);
    for (int i = States - 1; i >= 0; --i) {
        auto* record = new CQBNFlagRecord(nullptr);
        record->Index = static_cast<std::uint16_t>(i);
        flags.Insert(1, std::unique_ptr<CQBNBaseRecord>(record));
    }
    CQBNBaseSection& codes = *quest.Section(9);
    for (int i = 0; i < Codes; ++i) {
        auto* record = new CQBNMsgRecord(nullptr);
        record->RecordType = 3;
        for (int k = 0; k < 5; ++k) {
            const std::uint32_t index = k == 0 ? 0 : static_cast<std::uint32_t>(i * 4 + k) % States;
            record->SubRecords[k].SectNumber = 0x0900 | (index & 0xFF);
            record->SubRecords[k].SectKind = 9;
            record->SubRecords[k].SectIndex = index;
        }
        codes.Insert(codes.Count() + 1, std::unique_ptr<CQBNBaseRecord>(record));
    }
    QuestPath = QFile::encodeName(Folder->filePath(QStringLiteral("A0A00Y07.qbn"))).toStdString();
    quest.Write(QuestPath);
}

// A shown window with the quest and the page of section entered.
std::unique_ptr<TChildForm> OpenOn(int section) {
    auto window = std::make_unique<TChildForm>(Host);
    window->resize(643, 538);
    window->show();
    if (!window->OpenQuest(QuestPath))
        return nullptr;
    TRecordPage* page = window->RecordPage(section);
    window->Pages()->setCurrentWidget(page);
    window->EnterSheet(page);
    return window;
}

void BM_CommitCodeWithReferences(benchmark::State& state) {
    const auto window = OpenOn(9);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    TRecordPage* page = window->RecordPage(9);
    const int before = window->References()->Rebuilds();
    for (auto _ : state) {
        page->Changed = true; // as a user's edit of the record leaves it
        window->OKButtonsClick(page->OKButton());
    }
    if (window->References()->Rebuilds() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("not resolved once per commit");
}
BENCHMARK(BM_CommitCodeWithReferences)->Unit(benchmark::kMicrosecond);

void BM_BaselineSectionCommit(benchmark::State& state) {
    const auto window = OpenOn(9);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    // The section's own operation: the views that follow the quest let go of
    // it, so none of them hears the operation.
    window->References()->Attach(nullptr);
    window->History()->Attach(nullptr);
    TRecordPage* page = window->RecordPage(9);
    for (auto _ : state) {
        page->Changed = true;
        QBN::EventDispatcher(*window->QBNFile(), 9, seOK);
    }
}
BENCHMARK(BM_BaselineSectionCommit)->Unit(benchmark::kMicrosecond);

// Lines 0 and 1 in turn: State 0 is used by every Code, State 1 by one.
void BM_SelectStateWithUsedBy(benchmark::State& state) {
    const auto window = OpenOn(10);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    TRecordPage* page = window->RecordPage(10);
    int line = 0;
    for (auto _ : state) {
        line = 1 - line;
        page->List()->SelectLine(line);
        window->ListsClick(page->List());
    }
    page->List()->SelectLine(0);
    window->ListsClick(page->List());
    if (window->References()->UsedBy(10)->LineCount() != Codes)
        state.SkipWithError("State 0 is not used by every Code");
}
BENCHMARK(BM_SelectStateWithUsedBy)->Unit(benchmark::kMicrosecond);

void BM_BaselineSectionSelect(benchmark::State& state) {
    const auto window = OpenOn(10);
    if (!window) {
        state.SkipWithError("the quest did not open");
        return;
    }
    // The section's own operation: the views that follow the quest let go of
    // it, so none of them hears the operation.
    window->References()->Attach(nullptr);
    window->History()->Attach(nullptr);
    TRecordPage* page = window->RecordPage(10);
    int line = 0;
    for (auto _ : state) {
        line = 1 - line;
        page->List()->SelectLine(line);
        QBN::EventDispatcher(*window->QBNFile(), 10, seSelect);
    }
}
BENCHMARK(BM_BaselineSectionSelect)->Unit(benchmark::kMicrosecond);

// For scale only: resolving every reference of the quest, alone.
void BM_ReferenceRebuildAlone(benchmark::State& state) {
    const CQBNFile quest(QuestPath, nullptr);
    CQuestReferences references;
    for (auto _ : state) {
        references.Rebuild(quest);
        benchmark::DoNotOptimize(references.CodeCount());
    }
}
BENCHMARK(BM_ReferenceRebuildAlone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    Folder = &folder;
    TBenchHost host(LANTERN_DATA "/HashList.hld");
    Host = &host;
    WriteQuest();

    benchmark::Initialize(&argc, argv);
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nThe window's page event against the section's own, %d States and %d Codes:\n",
                States, Codes);
    // Resolving is linear in every record of the quest, the commit's list in
    // the Codes alone: resolving by itself costs about 1.5 times the section's
    // commit, so the window's commit cannot come below 2.5 times it; a few
    // times is the aim.
    PrintRatio(report, "Commit a Code record", "BM_CommitCodeWithReferences",
               "BM_BaselineSectionCommit", 4, Microseconds);
    PrintRatio(report, "Show another State", "BM_SelectStateWithUsedBy", "BM_BaselineSectionSelect",
               2, Microseconds);
    PrintRatio(report, "Resolving alone (reference)", "BM_ReferenceRebuildAlone",
               "BM_BaselineSectionCommit", 0, Microseconds);
    benchmark::Shutdown();
    return 0;
}
