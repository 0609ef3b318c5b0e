#pragma once

#include "CList.h"
#include "CQBNBaseRecord.h"
#include "QuestChanges.h"
#include "RecordBytes.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBinFile;
class IListBox;
class IQuestForm;
class ITitlePanel;
struct TPageControls;

// What a section with a page is bound to: the window whose controls its
// records read and show, and the page's title panel, list box and change
// flag. Not owned: they belong to the window, which outlives its quest.
struct TPageBinding {
    IQuestForm& Form;
    ITitlePanel& Title;
    IListBox& List;
    bool& Changed;
};

// One numbered section of a quest file: its records in file order, and the
// page of the quest window that shows them, when it has one. The page
// operations and ReplaceRecords announce what they change to Changes; the
// list's own Insert and Remove announce nothing and are for building a quest.
class CQBNBaseSection : public CList<CQBNBaseRecord> {
  public:
    CQBNBaseSection() = default;
    virtual ~CQBNBaseSection() = default;

    // A default record of the section's kind, bound to Form.
    virtual std::unique_ptr<CQBNBaseRecord> NewRecord() const = 0;

    // Grows the section to count records by appending default ones; raises
    // Exception "Tried to reduce size of non-empty section." below Count.
    void SetSize(std::uint16_t count);
    // Bytes the records take in the file.
    std::int32_t ByteSize() const;
    void Read(CBinFile& file);
    // Reads count records of the section's kind from file, each over the one
    // before, leaving the section as it was: the reads and failures of Read
    // on a section of count default records, without keeping them.
    void ReadOver(CBinFile& file, std::uint32_t count) const;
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

    // Records as bytes, for putting them back exactly (undo).

    // Bytes one record of the section's kind takes in the file.
    std::int16_t RecordSize() const;
    // The count records from rank first + 1 on, as Write puts them in the
    // file; a range beyond Count raises the list's Exception.
    std::vector<std::uint8_t> RecordBytes(std::uint32_t first, std::uint32_t count) const;
    // Replaces the count records from rank first + 1 on with the records coded
    // in bytes (whole records), each taken exactly as coded, and announces it.
    // A bad range or a partial record raises Exception before anything
    // changes.
    void ReplaceRecords(std::uint32_t first, std::uint32_t count,
                        const std::vector<std::uint8_t>& bytes);
    // For sections with a page: makes line current (brought within 0..Count)
    // and shows it as a page event would: title, list with the line selected,
    // its record in the controls, PageChanged cleared.
    void ShowLine(std::int32_t line);

    // Binds the section to its page of form (once, before any page event).
    void BindPage(IQuestForm& form, const TPageControls& controls);
    // The page's binding; null for a section without a page.
    const TPageBinding* Page() const { return FPage ? &*FPage : nullptr; }
    // The window new records are bound to; null without a page.
    IQuestForm* Form() const { return FPage ? &FPage->Form : nullptr; }
    // The page holds user edits not yet stored.
    bool PageChanged() const { return FPage && FPage->Changed; }

    // The section's number in its quest, 0 for one on its own.
    std::uint32_t Number = 0;
    std::string TitleSuffix;
    // Where the section announces its changes (its quest's); null announces
    // nothing. Not owned.
    CQuestChanges* Changes = nullptr;
    bool Shown = false;
    // The current line of the list box, 0 to Count; Count is the "<new>" line.
    std::int32_t Current = 0;

    // The Index a new record gets so that it shares none with the records
    // there: one above the highest; when that does not fit the field (max is
    // the field's largest value), the smallest unused one; 0 when every value
    // is used or the section is empty.
    static std::uint32_t FreeIndex(const std::vector<std::uint32_t>& used, std::uint32_t max);

  protected:
    // Gives a new record of a kind with an Index field a free Index (kinds
    // without one, the Codes, stay as made).
    virtual void ProposeIndex(CQBNBaseRecord& fresh) const = 0;
    virtual void EncodeRecord(const CQBNBaseRecord& record, std::uint8_t* out) const = 0;
    // A new record of the section's kind holding the values coded at in.
    virtual std::unique_ptr<CQBNBaseRecord> DecodeRecord(const std::uint8_t* in) const = 0;

  private:
    std::optional<TPageBinding> FPage;

    void UpdateTitle();
    void FillList();
    void ShowCurrent();
    void StoreCurrent();
    bool CurrentIsNew() const;
    void Changing(std::uint32_t first, std::uint32_t removed);
    void Changed(std::uint32_t first, std::uint32_t removed, std::uint32_t inserted);
};

// TRecord comes with RecordToBytes and RecordFromBytes overloads (RecordBytes.h
// for the quest file's kinds).
template <class TRecord> class CQBNSection : public CQBNBaseSection {
  public:
    std::unique_ptr<CQBNBaseRecord> NewRecord() const override {
        return std::make_unique<TRecord>(Form());
    }

  protected:
    void ProposeIndex(CQBNBaseRecord& fresh) const override {
        if constexpr (requires(TRecord & r) { r.Index; }) {
            using TIndex = decltype(TRecord::Index);
            std::vector<std::uint32_t> used;
            used.reserve(Count());
            for (const CQBNBaseRecord* record : *this)
                if (auto* typed = dynamic_cast<const TRecord*>(record))
                    used.push_back(typed->Index);
            static_cast<TRecord&>(fresh).Index =
                static_cast<TIndex>(FreeIndex(used, std::numeric_limits<TIndex>::max()));
        }
    }
    void EncodeRecord(const CQBNBaseRecord& record, std::uint8_t* out) const override {
        RecordToBytes(static_cast<const TRecord&>(record), out);
    }
    std::unique_ptr<CQBNBaseRecord> DecodeRecord(const std::uint8_t* in) const override {
        auto record = std::make_unique<TRecord>(Form());
        RecordFromBytes(*record, in);
        return record;
    }
};
