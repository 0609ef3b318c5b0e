#include "CQBNSection.h"

#include "CBinFile.h"
#include "COptions.h"
#include "Exception.h"
#include "QuestForm.h"

#include <memory>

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

bool CQBNBaseSection::CurrentIsNew() const {
    return Current == static_cast<std::int64_t>(Count());
}

void CQBNBaseSection::UpdateTitle() {
    TitlePanel->SetCaption(std::to_string(static_cast<std::uint16_t>(Count())) + TitleSuffix);
}

void CQBNBaseSection::FillList() {
    ListBox->Clear();
    // One walk of the chain: a Get per rank would make this quadratic.
    for (const CQBNBaseRecord* record : *this)
        ListBox->Append(record->ListText());
    ListBox->Append(NewLineText);
    if (ListBox->LineCount() <= Current)
        Current = 0;
    ListBox->SelectLine(Current);
}

void CQBNBaseSection::ShowCurrent() {
    if (Count() == 0 || CurrentIsNew()) {
        std::unique_ptr<CQBNBaseRecord> fresh(NewRecord());
        fresh->PutToForm();
    } else {
        Get(static_cast<std::uint32_t>(Current) + 1)->PutToForm();
    }
    *PageChanged = false;
}

void CQBNBaseSection::StoreCurrent() {
    // A record may refuse its values after storing some of them, so the quest
    // counts as modified even when taking them fails.
    *ModifiedFlag = true;
    Get(static_cast<std::uint32_t>(Current) + 1)->GetFromForm();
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
    if (ListBox->SelectedLine() == -1 || CurrentIsNew())
        return;
    delete Remove(static_cast<std::uint32_t>(Current) + 1);
    // Set before the steps that can fail, so a deletion is never left
    // unsaved without the window knowing.
    *ModifiedFlag = true;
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
    if (ListBox->SelectedLine() == -1)
        return;
    std::unique_ptr<CQBNBaseRecord> fresh(NewRecord());
    Insert(static_cast<std::uint32_t>(Current) + 1, fresh.get());
    fresh.release();
    *ModifiedFlag = true;
    UpdateTitle();
    FillList();
    ShowCurrent();
}

void CQBNBaseSection::CommitRecord() {
    if (!*PageChanged)
        return;
    *PageChanged = false;
    if (CurrentIsNew()) {
        std::unique_ptr<CQBNBaseRecord> fresh(NewRecord());
        Insert(Count() + 1, fresh.get());
        fresh.release();
        *ModifiedFlag = true;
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
    const int selected = ListBox->SelectedLine();
    if (AutoSaveOn())
        CommitRecord();
    Current = selected;
    FillList();
    ShowCurrent();
}
