#include "CQBNHistory.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "QBNEventDispatcher.h"
#include "QuestSections.h"

#include <algorithm>
#include <cstring>

namespace {

// The section of a page, or null for a number the file lacks or one without
// a page (the dispatcher reports those itself).
CQBNBaseSection* PageOf(CQBNFile& file, std::int8_t section) {
    if (section < 1 || section > CQBNFile::SectionCount)
        return nullptr;
    CQBNBaseSection* target = file.Section(static_cast<std::uint32_t>(section));
    if (!target->TitlePanel || !target->ListBox || !target->PageChanged)
        return nullptr;
    return target;
}

const char* KindName(std::int8_t section) {
    const TSectionKind* kind = SectionKind(static_cast<std::uint32_t>(section));
    return kind && kind->HasPage ? kind->Singular : "Record";
}

const char* const HistoryLost =
    "The undo history no longer matches the quest and has been cleared.";

} // namespace

CQBNHistory::CQBNHistory(CQBNFile& quest) : FQuest(quest) {
    FQuest.Changes().Subscribe(this);
    FQuest.Changes().SetSavedPoint(this);
}

CQBNHistory::~CQBNHistory() {
    FQuest.Changes().SetSavedPoint(nullptr);
    FQuest.Changes().Unsubscribe(this);
}

std::string CQBNHistory::StepCaption(std::int8_t section, std::int8_t event, std::int64_t rank) {
    const char* verb = "Change";
    switch (event) {
    case seInsert:
        verb = "Insert";
        break;
    case seDelete:
        verb = "Delete";
        break;
    case seOK:
        verb = "OK on";
        break;
    case seExit:
    case seSelect:
        verb = "Auto-save on";
        break;
    default:
        break;
    }
    return std::string(verb) + " " + KindName(section) + " " + std::to_string(rank);
}

void CQBNHistory::OperationStarted(const TQuestOperation&) {
    FPending.reset();
}

void CQBNHistory::RecordsChanging(const TRecordsChange& change) {
    // The first change of a page event keeps the section as it was; the
    // steps taken by the history itself are not steps.
    const CQuestChanges& changes = FQuest.Changes();
    if (FPending || !changes.InOperation() ||
        changes.Operation().Kind != TQuestOperation::TKind::PageEvent)
        return;
    CQBNBaseSection* target = PageOf(FQuest, static_cast<std::int8_t>(change.Section));
    if (!target || static_cast<std::uint32_t>(changes.Operation().Section) != change.Section)
        return;
    FPending = TPending{target, target->RecordBytes(0, target->Count()), target->Current};
}

void CQBNHistory::OperationDone(const TQuestOperation& operation) {
    if (!FPending)
        return;
    const TPending pending = std::move(*FPending);
    FPending.reset();
    CQBNBaseSection* target = pending.Target;
    const std::vector<std::uint8_t>& before = pending.Before;
    std::vector<std::uint8_t> after = target->RecordBytes(0, target->Count());
    const std::size_t size = static_cast<std::size_t>(target->RecordSize());
    if (size == 0 || after == before)
        return;
    // Trim the records both sides share at the front and at the back.
    const std::size_t countBefore = before.size() / size;
    const std::size_t countAfter = after.size() / size;
    const std::size_t shorter = std::min(countBefore, countAfter);
    std::size_t head = 0;
    while (head < shorter && std::memcmp(&before[head * size], &after[head * size], size) == 0)
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && std::memcmp(&before[(countBefore - 1 - tail) * size],
                                                &after[(countAfter - 1 - tail) * size], size) == 0)
        ++tail;

    TQBNStep step;
    step.Section = operation.Section;
    step.First = static_cast<std::uint32_t>(head);
    const auto from = static_cast<std::ptrdiff_t>(head * size);
    step.Before.assign(before.begin() + from,
                       before.end() - static_cast<std::ptrdiff_t>(tail * size));
    after.erase(after.end() - static_cast<std::ptrdiff_t>(tail * size), after.end());
    after.erase(after.begin(), after.begin() + from);
    step.After = std::move(after);
    step.LineBefore = pending.LineBefore;
    step.LineAfter = target->Current;
    // Every recorded operation works on the line that was current.
    step.Caption =
        StepCaption(operation.Section, operation.Event, std::int64_t{pending.LineBefore} + 1);

    FSteps.resize(FDone);
    if (FClean && *FClean > FDone)
        FClean.reset();
    FSteps.push_back(std::move(step));
    ++FDone;
}

bool CQBNHistory::CommitEdits(std::int8_t section) {
    CQBNBaseSection* target = PageOf(FQuest, section);
    if (!target || !*target->PageChanged)
        return false;
    const std::size_t done = FDone;
    QBN::EventDispatcher(FQuest, section, seOK);
    return FDone != done;
}

int CQBNHistory::Undo(std::int8_t shownSection) {
    // Edits that store nothing new are all this Undo takes back: the step
    // before them is another press away.
    const CQBNBaseSection* shown = PageOf(FQuest, shownSection);
    if (shown && *shown->PageChanged && !CommitEdits(shownSection))
        return 0;
    if (!CanUndo())
        return 0;
    return Apply(FSteps[FDone - 1], true);
}

int CQBNHistory::Redo(std::int8_t shownSection) {
    CommitEdits(shownSection);
    if (!CanRedo())
        return 0;
    return Apply(FSteps[FDone], false);
}

void CQBNHistory::MarkClean() {
    FQuest.Changes().MarkSaved();
}

int CQBNHistory::Apply(const TQBNStep& step, bool undo) {
    CQBNBaseSection* target = PageOf(FQuest, step.Section);
    const std::vector<std::uint8_t>& expected = undo ? step.After : step.Before;
    const std::vector<std::uint8_t>& replacement = undo ? step.Before : step.After;
    const std::size_t size = target ? static_cast<std::size_t>(target->RecordSize()) : 0;
    const std::size_t count = size ? expected.size() / size : 0;
    if (!target || size == 0 || step.First > target->Count() ||
        count > target->Count() - step.First ||
        target->RecordBytes(step.First, static_cast<std::uint32_t>(count)) != expected) {
        Clear();
        throw Exception(HistoryLost);
    }

    // An operation of its own: the quest's listeners bring themselves up to
    // date at its end, and Modified follows the saved state.
    TOperationScope operation(
        FQuest.Changes(),
        {undo ? TQuestOperation::TKind::Undo : TQuestOperation::TKind::Redo, step.Section, 0});
    target->ReplaceRecords(step.First, static_cast<std::uint32_t>(count), replacement);
    const std::int32_t line = undo ? step.LineBefore : step.LineAfter;
    const int section = step.Section;
    if (undo)
        --FDone;
    else
        ++FDone;
    // The records are back before the page shows them, so a record the
    // controls refuse to show still leaves the history and the quest in step.
    target->ShowLine(line);
    operation.Done();
    return section;
}

std::string CQBNHistory::UndoCaption() const {
    return CanUndo() ? FSteps[FDone - 1].Caption : std::string();
}

std::string CQBNHistory::RedoCaption() const {
    return CanRedo() ? FSteps[FDone].Caption : std::string();
}

void CQBNHistory::Clear() {
    // The quest stays as it is: saved if it was, changed otherwise.
    FClean = IsClean() ? std::optional<std::size_t>(0) : std::nullopt;
    FSteps.clear();
    FDone = 0;
}
