#include "CQBNHistory.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "QBNEventDispatcher.h"
#include "QuestSections.h"
#include "RecordPlace.h"

#include <algorithm>
#include <cstring>

namespace {

// The section of a page, or null for a number the file lacks or one without
// a page (the dispatcher reports those itself).
CQBNBaseSection* PageOf(CQBNFile& file, std::int8_t section) {
    if (section < 1 || section > CQBNFile::SectionCount)
        return nullptr;
    CQBNBaseSection* target = file.Section(static_cast<std::uint32_t>(section));
    if (!target->Page())
        return nullptr;
    return target;
}

const char* const HistoryLost =
    "The undo history no longer matches the quest and has been cleared.";

// The records of every page section, in section order.
std::vector<std::vector<std::uint8_t>> PageRecords(CQBNFile& file) {
    std::vector<std::vector<std::uint8_t>> records;
    for (std::int8_t number = 1; number <= CQBNFile::SectionCount; ++number)
        if (const CQBNBaseSection* section = PageOf(file, number))
            records.push_back(section->RecordBytes(0, section->Count()));
    return records;
}

} // namespace

CQBNHistory::CQBNHistory(CQBNFile& quest) : FQuest(quest) {
    FQuest.Changes().Subscribe(this);
    FQuest.Changes().SetSavedPoint(this);
}

CQBNHistory::~CQBNHistory() {
    FQuest.Changes().SetSavedPoint(nullptr);
    FQuest.Changes().Unsubscribe(this);
}

std::string CQBNHistory::StepCaption(std::int8_t section, std::int8_t event,
                                     const std::string& listText, std::int64_t line) {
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
    return std::string(verb) + " " +
           RecordPlace(static_cast<std::uint32_t>(section), listText.empty() ? "<new>" : listText,
                       static_cast<std::uint32_t>(line));
}

void CQBNHistory::OperationStarted(const TQuestOperation&) {
    FPending.clear();
}

void CQBNHistory::RecordsChanging(const TRecordsChange& change) {
    KeepSavedRecords();
    // The first change of a section keeps its records as they were; the
    // steps taken by the history itself are not steps.
    const CQuestChanges& changes = FQuest.Changes();
    if (!changes.InOperation() || !changes.Operation().IsChange())
        return;
    const auto section = static_cast<std::int8_t>(change.Section);
    for (const TPending& pending : FPending)
        if (pending.Section == section)
            return;
    CQBNBaseSection* target = PageOf(FQuest, section);
    if (!target)
        return;
    const bool onRecord =
        target->Current >= 0 && static_cast<std::uint32_t>(target->Current) < target->Count();
    FPending.push_back(
        {target, section, target->RecordBytes(0, target->Count()), target->Current,
         onRecord ? target->Get(static_cast<std::uint32_t>(target->Current) + 1)->ListText()
                  : std::string()});
}

namespace {

// What changed between before and after, both whole sections of records of
// size bytes; nothing when they are the same.
std::optional<TQBNStepPart> Difference(const std::vector<std::uint8_t>& before,
                                       std::vector<std::uint8_t> after, std::size_t size) {
    if (size == 0 || after == before)
        return std::nullopt;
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
    TQBNStepPart part;
    part.First = static_cast<std::uint32_t>(head);
    const auto from = static_cast<std::ptrdiff_t>(head * size);
    part.Before.assign(before.begin() + from,
                       before.end() - static_cast<std::ptrdiff_t>(tail * size));
    after.erase(after.end() - static_cast<std::ptrdiff_t>(tail * size), after.end());
    after.erase(after.begin(), after.begin() + from);
    part.After = std::move(after);
    return part;
}

} // namespace

void CQBNHistory::OperationDone(const TQuestOperation& operation) {
    const std::vector<TPending> pending = std::move(FPending);
    FPending.clear();
    TQBNStep step;
    step.Section = operation.Section;
    for (const TPending& changed : pending) {
        CQBNBaseSection* target = changed.Target;
        std::optional<TQBNStepPart> part =
            Difference(changed.Before, target->RecordBytes(0, target->Count()),
                       static_cast<std::size_t>(target->RecordSize()));
        if (!part)
            continue;
        part->Section = changed.Section;
        part->LineBefore = changed.LineBefore;
        part->LineAfter = target->Current;
        step.Parts.push_back(std::move(*part));
    }
    if (step.Parts.empty())
        return;
    if (!operation.Caption.empty()) {
        step.Caption = operation.Caption;
    } else {
        // Every recorded page event works on the line that was current: a
        // Delete names the record that went from it, the others the record
        // there now (inserted, stored, or appended from "<new>").
        const TQBNStepPart& own = step.Parts.front();
        std::string text;
        for (const TPending& changed : pending)
            if (changed.Section == own.Section)
                text = changed.TextBefore;
        const CQBNBaseSection* target = FQuest.Section(static_cast<std::uint32_t>(own.Section));
        if (operation.Event != seDelete && own.LineBefore >= 0 &&
            static_cast<std::uint32_t>(own.LineBefore) < target->Count())
            text = target->Get(static_cast<std::uint32_t>(own.LineBefore) + 1)->ListText();
        step.Caption =
            StepCaption(operation.Section, operation.Event, text, std::int64_t{own.LineBefore} + 1);
    }

    FSteps.resize(FDone);
    if (FClean && *FClean > FDone)
        FClean.reset();
    FSteps.push_back(std::move(step));
    ++FDone;
}

bool CQBNHistory::CommitEdits(std::int8_t section) {
    CQBNBaseSection* target = PageOf(FQuest, section);
    if (!target || !target->PageChanged())
        return false;
    const std::size_t done = FDone;
    QBN::EventDispatcher(FQuest, section, seOK);
    return FDone != done;
}

int CQBNHistory::Undo(std::int8_t shownSection) {
    // Edits that store nothing new are all this Undo takes back: the step
    // before them is another press away.
    const CQBNBaseSection* shown = PageOf(FQuest, shownSection);
    if (shown && shown->PageChanged() && !CommitEdits(shownSection))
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
    // Every part is checked before anything changes.
    for (const TQBNStepPart& part : step.Parts) {
        const CQBNBaseSection* target = PageOf(FQuest, part.Section);
        const std::vector<std::uint8_t>& expected = undo ? part.After : part.Before;
        const std::size_t size = target ? static_cast<std::size_t>(target->RecordSize()) : 0;
        const std::size_t count = size ? expected.size() / size : 0;
        if (!target || size == 0 || part.First > target->Count() ||
            count > target->Count() - part.First ||
            target->RecordBytes(part.First, static_cast<std::uint32_t>(count)) != expected) {
            Clear();
            throw Exception(HistoryLost);
        }
    }

    KeepSavedRecords();
    // An operation of its own: the quest's listeners bring themselves up to
    // date at its end, and Modified follows the saved state.
    TOperationScope operation(
        FQuest.Changes(),
        {undo ? TQuestOperation::TKind::Undo : TQuestOperation::TKind::Redo, step.Section, 0, {}});
    const std::vector<TQBNStepPart> parts = step.Parts;
    const int section = step.Section;
    const auto take = [&](const TQBNStepPart& part) {
        CQBNBaseSection* target = PageOf(FQuest, part.Section);
        const std::size_t size = static_cast<std::size_t>(target->RecordSize());
        const std::vector<std::uint8_t>& expected = undo ? part.After : part.Before;
        target->ReplaceRecords(part.First, static_cast<std::uint32_t>(expected.size() / size),
                               undo ? part.Before : part.After);
    };
    // Taken back last part first, done again first part first.
    if (undo)
        std::for_each(parts.rbegin(), parts.rend(), take);
    else
        std::for_each(parts.begin(), parts.end(), take);
    if (undo)
        --FDone;
    else
        ++FDone;
    // The records are back before the pages show them, so a record the
    // controls refuse to show still leaves the history and the quest in step.
    // The step's own page shows its line; another page that shows records
    // shows its line again.
    for (const TQBNStepPart& part : parts) {
        CQBNBaseSection* target = PageOf(FQuest, part.Section);
        if (part.Section == section || target->Shown)
            target->ShowLine(undo ? part.LineBefore : part.LineAfter);
    }
    operation.Done();
    return section;
}

std::string CQBNHistory::UndoCaption() const {
    return CanUndo() ? FSteps[FDone - 1].Caption : std::string();
}

std::string CQBNHistory::RedoCaption() const {
    return CanRedo() ? FSteps[FDone].Caption : std::string();
}

void CQBNHistory::KeepSavedRecords() {
    if (IsClean() && FSavedRecords.empty())
        FSavedRecords = PageRecords(FQuest);
}

void CQBNHistory::Clear() {
    // The quest stays as it is: saved if it was or if its records are back at
    // the saved ones, changed otherwise.
    const bool backAtSaved =
        !IsClean() && !FSavedRecords.empty() && PageRecords(FQuest) == FSavedRecords;
    FClean = IsClean() ? std::optional<std::size_t>(0) : std::nullopt;
    FSteps.clear();
    FDone = 0;
    if (backAtSaved)
        FQuest.Changes().MarkSaved();
}
