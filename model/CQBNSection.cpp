#include "CQBNSection.h"

#include "CBinFile.h"
#include "COptions.h"
#include "Exception.h"
#include "QuestForm.h"

#include <algorithm>
#include <memory>
#include <utility>

void CQBNBaseSection::BindPage(IQuestForm& form, const TPageControls& controls) {
    FPage.emplace(TPageBinding{form, controls.Title, controls.List, controls.Changed});
}

void CQBNBaseSection::SetSize(std::uint16_t count) {
    if (count < Count())
        throw Exception("Tried to reduce size of non-empty section.");
    while (Count() < count)
        Insert(Count() + 1, NewRecord());
}

std::int32_t CQBNBaseSection::ByteSize() const {
    if (Count() == 0)
        return 0;
    return static_cast<std::int32_t>(Count()) * Get(1)->Size();
}

void CQBNBaseSection::Read(CBinFile& file) {
    for (CQBNBaseRecord* record : *this)
        record->Read(file);
}

void CQBNBaseSection::ReadOver(CBinFile& file, std::uint32_t count) const {
    if (count == 0)
        return;
    // A record's Read sets every field before applying its rules, so what
    // the record held before does not matter.
    const std::unique_ptr<CQBNBaseRecord> record = NewRecord();
    for (std::uint32_t k = 0; k < count; ++k)
        record->Read(file);
}

void CQBNBaseSection::Write(CBinFile& file) const {
    for (const CQBNBaseRecord* record : *this)
        record->Write(file);
}

namespace {

const char* const NewLineText = "<new>";

// Read at each event, never kept, so the options dialog takes effect at once.
// Without the application's options object the option's default (on) holds.
bool AutoSaveOn() {
    return !AppOptions || AppOptions->AutoSaveChanges;
}

} // namespace

void CQBNBaseSection::Changing(std::uint32_t first, std::uint32_t removed) {
    if (Changes)
        Changes->AnnounceChanging({Number, first, removed, 0});
}

void CQBNBaseSection::Changed(std::uint32_t first, std::uint32_t removed, std::uint32_t inserted) {
    if (Changes)
        Changes->AnnounceChanged({Number, first, removed, inserted});
}

bool CQBNBaseSection::CurrentIsNew() const {
    return Current == static_cast<std::int64_t>(Count());
}

void CQBNBaseSection::UpdateTitle() {
    FPage->Title.SetCaption(std::to_string(static_cast<std::uint16_t>(Count())) + TitleSuffix);
}

void CQBNBaseSection::FillList() {
    FPage->List.Clear();
    // One walk of the chain: a Get per rank would make this quadratic.
    for (const CQBNBaseRecord* record : *this)
        FPage->List.Append(record->ListText());
    FPage->List.Append(NewLineText);
    if (FPage->List.LineCount() <= Current)
        Current = 0;
    FPage->List.SelectLine(Current);
}

std::uint32_t CQBNBaseSection::FreeIndex(const std::vector<std::uint32_t>& used,
                                         std::uint32_t max) {
    if (used.empty())
        return 0;
    const std::uint32_t highest = *std::max_element(used.begin(), used.end());
    if (highest < max)
        return highest + 1;
    // The smallest unused value is at most the number of records.
    const std::uint64_t room = std::min<std::uint64_t>(used.size() + 1, std::uint64_t{max} + 1);
    std::vector<bool> taken(static_cast<std::size_t>(room), false);
    for (std::uint32_t index : used)
        if (index < room)
            taken[index] = true;
    const auto unused = std::find(taken.begin(), taken.end(), false);
    return unused == taken.end() ? 0 : static_cast<std::uint32_t>(unused - taken.begin());
}

void CQBNBaseSection::ShowCurrent() {
    if (Count() == 0 || CurrentIsNew()) {
        // The "<new>" line proposes the Index a record stored from it gets.
        const std::unique_ptr<CQBNBaseRecord> fresh = NewRecord();
        ProposeIndex(*fresh);
        fresh->PutToForm();
    } else {
        Get(static_cast<std::uint32_t>(Current) + 1)->PutToForm();
    }
    FPage->Changed = false;
}

void CQBNBaseSection::StoreCurrent() {
    const auto rank = static_cast<std::uint32_t>(Current);
    Changing(rank, 1);
    // A record may refuse its values after storing some of them, so the
    // change is announced, and the quest counts as modified, even when taking
    // them fails.
    try {
        Get(rank + 1)->GetFromForm();
    } catch (...) {
        Changed(rank, 1, 1);
        throw;
    }
    Changed(rank, 1, 1);
}

void CQBNBaseSection::EnterPage() {
    if (!Shown) {
        Current = 0;
        UpdateTitle();
        FillList();
        Shown = true;
    }
    ShowCurrent();
}

void CQBNBaseSection::ExitPage() {
    if (AutoSaveOn())
        CommitRecord();
}

void CQBNBaseSection::DeleteRecord() {
    if (FPage->List.SelectedLine() == -1 || CurrentIsNew())
        return;
    const auto rank = static_cast<std::uint32_t>(Current);
    Changing(rank, 1);
    Remove(rank + 1);
    // Announced before the steps that can fail, so a deletion is never left
    // unsaved without the window knowing.
    Changed(rank, 1, 0);
    const std::int64_t last = static_cast<std::int64_t>(Count()) - 1;
    if (Current > last)
        Current = static_cast<std::int32_t>(last);
    if (Count() == 0)
        Current = 0;
    UpdateTitle();
    FillList();
    ShowCurrent();
}

void CQBNBaseSection::InsertRecord() {
    if (FPage->List.SelectedLine() == -1)
        return;
    std::unique_ptr<CQBNBaseRecord> fresh = NewRecord();
    // Never a duplicate of a record there, whose references would turn
    // ambiguous at once.
    ProposeIndex(*fresh);
    const auto rank = static_cast<std::uint32_t>(Current);
    Changing(rank, 0);
    Insert(rank + 1, std::move(fresh));
    Changed(rank, 0, 1);
    UpdateTitle();
    FillList();
    ShowCurrent();
}

void CQBNBaseSection::CommitRecord() {
    if (!FPage->Changed)
        return;
    FPage->Changed = false;
    if (CurrentIsNew()) {
        const std::uint32_t rank = Count();
        Changing(rank, 0);
        Insert(rank + 1, NewRecord());
        Changed(rank, 0, 1);
        Current = static_cast<std::int32_t>(Count()) - 1;
        UpdateTitle();
    }
    StoreCurrent();
    FillList();
}

void CQBNBaseSection::CancelEdit() {
    ShowCurrent();
}

void CQBNBaseSection::SelectRecord() {
    const int selected = FPage->List.SelectedLine();
    if (AutoSaveOn())
        CommitRecord();
    Current = selected;
    FillList();
    ShowCurrent();
}

std::int16_t CQBNBaseSection::RecordSize() const {
    if (Count() != 0)
        return Get(1)->Size();
    return NewRecord()->Size();
}

std::vector<std::uint8_t> CQBNBaseSection::RecordBytes(std::uint32_t first,
                                                       std::uint32_t count) const {
    if (first > Count() || count > Count() - first)
        throw Exception("CList: Rank does not fit Size.");
    const std::size_t size = static_cast<std::size_t>(RecordSize());
    std::vector<std::uint8_t> bytes(size * count);
    std::uint8_t* out = bytes.data();
    std::uint32_t rank = 0;
    // One walk of the chain, as for the list lines.
    for (const CQBNBaseRecord* record : *this) {
        if (rank >= first + count)
            break;
        if (rank++ < first)
            continue;
        EncodeRecord(*record, out);
        out += size;
    }
    return bytes;
}

void CQBNBaseSection::ReplaceRecords(std::uint32_t first, std::uint32_t count,
                                     const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = static_cast<std::size_t>(RecordSize());
    if (first > Count() || count > Count() - first)
        throw Exception("CList: Rank does not fit Size.");
    if (size == 0 ? !bytes.empty() : bytes.size() % size != 0)
        throw Exception("Record bytes do not make whole records.");
    // Every new record is made before the section changes, so a failure
    // leaves the section as it was.
    std::vector<std::unique_ptr<CQBNBaseRecord>> records;
    for (std::size_t at = 0; size != 0 && at < bytes.size(); at += size)
        records.push_back(DecodeRecord(bytes.data() + at));
    Changing(first, count);
    for (std::uint32_t k = 0; k < count; ++k)
        Remove(first + 1);
    std::uint32_t rank = first + 1;
    for (std::unique_ptr<CQBNBaseRecord>& record : records)
        Insert(rank++, std::move(record));
    Changed(first, count, static_cast<std::uint32_t>(records.size()));
}

void CQBNBaseSection::ShowLine(std::int32_t line) {
    const std::int64_t last = Count();
    Current = static_cast<std::int32_t>(std::clamp<std::int64_t>(line, 0, last));
    Shown = true;
    UpdateTitle();
    FillList();
    ShowCurrent();
}
