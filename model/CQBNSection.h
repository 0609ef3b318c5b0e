#pragma once

#include "CList.h"
#include "CQBNBaseRecord.h"

#include <cstdint>
#include <string>

class CBinFile;
class IListBox;
class IQuestForm;
class ITitlePanel;

// One numbered section of a quest file: its records in file order, and the
// page of the quest window that shows them (null members for the sections
// without a page).
class CQBNBaseSection : public CList<CQBNBaseRecord> {
  public:
    CQBNBaseSection() = default;
    virtual ~CQBNBaseSection() = default;

    // A default record of the section's kind, bound to Form; the caller owns it.
    virtual CQBNBaseRecord* NewRecord() const = 0;

    // Grows the section to count records by appending default ones; raises
    // Exception "Tried to reduce size of non-empty section." below Count.
    void SetSize(std::uint16_t count);
    // Bytes the records take in the file.
    std::int32_t ByteSize() const;
    void Read(CBinFile& file);
    void Write(CBinFile& file) const;

    // Page events, for sections bound to a page only. Each does nothing at a
    // moment it does not apply to (no selected line, "<new>" current for a
    // delete, nothing changed for a commit). Exceptions from the list or from
    // a record's operations pass through, leaving the steps after them undone.
    void EnterPage();
    void ExitPage();
    void DeleteRecord();
    void InsertRecord();
    void CommitRecord();
    void CancelEdit();
    void SelectRecord();

    IQuestForm* Form = nullptr;
    std::string TitleSuffix;
    ITitlePanel* TitlePanel = nullptr;
    IListBox* ListBox = nullptr;
    bool* PageChanged = nullptr;
    bool* ModifiedFlag = nullptr;
    bool Shown = false;
    // The current line of the list box, 0 to Count; Count is the "<new>" line.
    std::int32_t Current = 0;

  private:
    void UpdateTitle();
    void FillList();
    void ShowCurrent();
    void StoreCurrent();
    bool CurrentIsNew() const;
};

template <class TRecord> class CQBNSection : public CQBNBaseSection {
  public:
    CQBNBaseRecord* NewRecord() const override { return new TRecord(Form); }
};
