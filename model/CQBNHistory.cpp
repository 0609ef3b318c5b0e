#include "CQBNHistory.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "QBNEventDispatcher.h"

#include <algorithm>
#include <cstring>

namespace {

// The section of a page, or null for a number the file lacks or one without
// a page (the dispatcher reports those itself).
CQBNBaseSection* PageOf(CQBNFile& file, std::int8_t section) {
    if (section < 1 || section > CQBNFile::SectionCount)
        return nullptr;
    CQBNBaseSection* target = file.Section(static_cast<std::uint32_t>(section));
    if (!target->TitlePanel || !target->ListBox || !target->PageChanged || !target->ModifiedFlag)
        return nullptr;
    return target;
}

const char* KindName(std::int8_t section) {
    switch (section) {
    case 1:
        return "Item";
    case 4:
        return "NPC";
    case 5:
        return "Location";
    case 7:
        return "Length";
    case 8:
        return "Mob";
    case 9:
        return "Code";
    case 10:
        return "Flag";
    default:
        return "Record";
    }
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

void CQBNHistory::Dispatch(CQBNFile& file, std::int8_t section, std::int8_t event) {
    // Entering a page and Cancel only show records, and leaving, OK and a
    // click commit only a changed page: those are spared the copy.
    CQBNBaseSection* target =
        event == seEnter || event == seCancel ? nullptr : PageOf(file, section);
    if (target && (event == seExit || event == seOK || event == seSelect) && !*target->PageChanged)
        target = nullptr;
    if (!target) {
        QBN::EventDispatcher(file, section, event);
        return;
    }

    const std::vector<std::uint8_t> before = target->RecordBytes(0, target->Count());
    const std::int32_t lineBefore = target->Current;
    const auto record = [&] {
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
        while (tail < shorter - head &&
               std::memcmp(&before[(countBefore - 1 - tail) * size],
                           &after[(countAfter - 1 - tail) * size], size) == 0)
            ++tail;

        TQBNStep step;
        step.Section = section;
        step.First = static_cast<std::uint32_t>(head);
        const auto from = static_cast<std::ptrdiff_t>(head * size);
        step.Before.assign(before.begin() + from,
                           before.end() - static_cast<std::ptrdiff_t>(tail * size));
        after.erase(after.end() - static_cast<std::ptrdiff_t>(tail * size), after.end());
        after.erase(after.begin(), after.begin() + from);
        step.After = std::move(after);
        step.LineBefore = lineBefore;
        step.LineAfter = target->Current;
        // Every recorded operation works on the line that was current.
        step.Caption = StepCaption(section, event, std::int64_t{lineBefore} + 1);

        FSteps.resize(FDone);
        if (FClean && *FClean > FDone)
            FClean.reset();
        FSteps.push_back(std::move(step));
        ++FDone;
    };

    KeepSavedRecords(file);
    try {
        QBN::EventDispatcher(file, section, event);
    } catch (...) {
        record();
        throw;
    }
    record();
}

bool CQBNHistory::CommitEdits(CQBNFile& file, std::int8_t section) {
    CQBNBaseSection* target = PageOf(file, section);
    if (!target || !*target->PageChanged)
        return false;
    const std::size_t done = FDone;
    Dispatch(file, section, seOK);
    return FDone != done;
}

int CQBNHistory::Undo(CQBNFile& file, std::int8_t shownSection) {
    // Edits that store nothing new are all this Undo takes back: the step
    // before them is another press away.
    const CQBNBaseSection* shown = PageOf(file, shownSection);
    if (shown && *shown->PageChanged && !CommitEdits(file, shownSection))
        return 0;
    if (!CanUndo())
        return 0;
    return Apply(file, FSteps[FDone - 1], true);
}

int CQBNHistory::Redo(CQBNFile& file, std::int8_t shownSection) {
    CommitEdits(file, shownSection);
    if (!CanRedo())
        return 0;
    return Apply(file, FSteps[FDone], false);
}

int CQBNHistory::Apply(CQBNFile& file, const TQBNStep& step, bool undo) {
    CQBNBaseSection* target = PageOf(file, step.Section);
    const std::vector<std::uint8_t>& expected = undo ? step.After : step.Before;
    const std::vector<std::uint8_t>& replacement = undo ? step.Before : step.After;
    const std::size_t size = target ? static_cast<std::size_t>(target->RecordSize()) : 0;
    const std::size_t count = size ? expected.size() / size : 0;
    if (!target || size == 0 || step.First > target->Count() ||
        count > target->Count() - step.First ||
        target->RecordBytes(step.First, static_cast<std::uint32_t>(count)) != expected) {
        Clear(file);
        throw Exception(HistoryLost);
    }

    KeepSavedRecords(file);

    target->ReplaceRecords(step.First, static_cast<std::uint32_t>(count), replacement);
    const std::int32_t line = undo ? step.LineBefore : step.LineAfter;
    const int section = step.Section;
    if (undo)
        --FDone;
    else
        ++FDone;
    *target->ModifiedFlag = !IsClean();
    // The records are back before the page shows them, so a record the
    // controls refuse to show still leaves the history and the quest in step.
    target->ShowLine(line);
    return section;
}

std::string CQBNHistory::UndoCaption() const {
    return CanUndo() ? FSteps[FDone - 1].Caption : std::string();
}

std::string CQBNHistory::RedoCaption() const {
    return CanRedo() ? FSteps[FDone].Caption : std::string();
}

void CQBNHistory::KeepSavedRecords(CQBNFile& file) {
    if (IsClean() && FSavedRecords.empty())
        FSavedRecords = PageRecords(file);
}

void CQBNHistory::Clear() {
    // The quest stays as it is: saved if it was, changed otherwise.
    FClean = IsClean() ? std::optional<std::size_t>(0) : std::nullopt;
    FSteps.clear();
    FDone = 0;
}

void CQBNHistory::Clear(CQBNFile& file) {
    const bool saved = !IsClean() && !FSavedRecords.empty() && PageRecords(file) == FSavedRecords;
    Clear();
    if (!saved)
        return;
    FClean = 0;
    for (std::int8_t number = 1; number <= CQBNFile::SectionCount; ++number)
        if (CQBNBaseSection* section = PageOf(file, number)) {
            *section->ModifiedFlag = false;
            break;
        }
}
