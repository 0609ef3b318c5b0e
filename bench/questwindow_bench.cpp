// Opening the largest quest a file can hold in a quest window and showing
// the page of its big section: 8,184 Flag records fill the 64 KiB a quest
// file can address. The window reads the file, and the page's first entry
// fills its list with every record's line and shows the first record; then
// the window is painted. The baseline, measured in the same run, builds an
// empty quest window and adds the same lines to a plain list widget with
// uniform item sizes, also painted. Run without arguments for the ratio
// against the target.

#include "CQBNFile.h"
#include "CQBNFlagRecord.h"
#include "FChildForm.h"
#include "TListBox.h"
#include "TRecordPage.h"

#include "BenchSummary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Records = (65535 - CQBNFile::HeaderSize) / 8;

QTemporaryDir* Folder = nullptr;
std::string QuestPath;

// The quest file, written once by the model itself.
void WriteQuest() {
    CQBNFile quest(nullptr);
    CQBNBaseSection& flags = *quest.Section(10);
    for (int i = Records - 1; i >= 0; --i) {
        auto* record = new CQBNFlagRecord(nullptr);
        record->Index = static_cast<std::uint16_t>(i);
        flags.Insert(1, std::unique_ptr<CQBNBaseRecord>(record));
    }
    QuestPath = QFile::encodeName(Folder->filePath(QStringLiteral("A0A00Y07.qbn"))).toStdString();
    quest.Write(QuestPath);
}

void BM_OpenLargestQuestAndShowItsPage(benchmark::State& state) {
    for (auto _ : state) {
        TChildForm window(nullptr);
        window.resize(643, 538);
        window.show();
        if (!window.OpenQuest(QuestPath)) {
            state.SkipWithError("the quest did not open");
            return;
        }
        TRecordPage* page = window.RecordPage(10);
        window.Pages()->setCurrentWidget(page);
        window.EnterSheet(page);
        window.repaint();
        if (page->List()->LineCount() != Records + 1) {
            state.SkipWithError("the page was not filled");
            return;
        }
        benchmark::DoNotOptimize(page->List()->SelectedLine());
    }
}
BENCHMARK(BM_OpenLargestQuestAndShowItsPage)->Unit(benchmark::kMillisecond);

void BM_BaselineEmptyWindowAndListWidget(benchmark::State& state) {
    QStringList lines;
    for (int i = 0; i < Records; ++i)
        lines << QStringLiteral("Flag #%1").arg(i);
    lines << QStringLiteral("<new>");
    for (auto _ : state) {
        TChildForm window(nullptr);
        window.resize(643, 538);
        window.show();
        TRecordPage* page = window.RecordPage(10);
        window.Pages()->setCurrentWidget(page);
        QListWidget list(page);
        list.setUniformItemSizes(true);
        list.setGeometry(page->List()->geometry());
        for (const QString& line : lines)
            list.addItem(line);
        list.setCurrentRow(0);
        list.show();
        window.repaint();
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_BaselineEmptyWindowAndListWidget)->Unit(benchmark::kMillisecond);

// For scale only: selecting another line of that page, which stores nothing
// (no change), refills the list from the section and shows the record.
void BM_ReferenceSelectLineInLargestPage(benchmark::State& state) {
    TChildForm window(nullptr);
    window.resize(643, 538);
    window.show();
    if (!window.OpenQuest(QuestPath)) {
        state.SkipWithError("the quest did not open");
        return;
    }
    TRecordPage* page = window.RecordPage(10);
    window.Pages()->setCurrentWidget(page);
    window.EnterSheet(page);
    int line = 0;
    for (auto _ : state) {
        line = (line + 997) % Records;
        page->List()->SelectLine(line);
        window.ListsClick(page->List());
        window.repaint();
    }
    if (page->List()->SelectedLine() != line)
        state.SkipWithError("the line was not selected");
}
BENCHMARK(BM_ReferenceSelectLineInLargestPage)->Unit(benchmark::kMillisecond);

// For scale only: an empty quest window alone.
void BM_ReferenceEmptyWindow(benchmark::State& state) {
    for (auto _ : state) {
        TChildForm window(nullptr);
        window.resize(643, 538);
        window.show();
        window.repaint();
    }
}
BENCHMARK(BM_ReferenceEmptyWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    Folder = &folder;
    WriteQuest();

    benchmark::Initialize(&argc, argv);
    TSummaryReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf(
        "\nAgainst an empty quest window and a list widget of the same %d lines, same run:\n",
        Records + 1);
    PrintRatio(report, "Open largest quest, show its page", "BM_OpenLargestQuestAndShowItsPage",
               "BM_BaselineEmptyWindowAndListWidget", 2, Milliseconds);
    PrintRatio(report, "Select a line there (reference)", "BM_ReferenceSelectLineInLargestPage",
               "BM_BaselineEmptyWindowAndListWidget", 0, Milliseconds);
    PrintRatio(report, "Empty window alone (reference)", "BM_ReferenceEmptyWindow",
               "BM_BaselineEmptyWindowAndListWidget", 0, Milliseconds);
    benchmark::Shutdown();
    return 0;
}
