#pragma once

#include "QuestChanges.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the quest file model asks of its quest window. The window implements
// these with widgets; tests implement them with plain value holders. The model
// never asks which page is shown, and nothing here is owned by the model.

// Page title panel.
class ITitlePanel {
  public:
    virtual ~ITitlePanel() = default;
    virtual void SetCaption(const std::string& caption) = 0;
};

// Page list box of records. Lines are 0-based.
class IListBox {
  public:
    virtual ~IListBox() = default;
    virtual void Clear() = 0;
    virtual void Append(const std::string& line) = 0;
    virtual int LineCount() const = 0;
    virtual void SelectLine(int index) = 0;
    // -1 when no line is selected.
    virtual int SelectedLine() const = 0;
};

// The control of one field of a record page, as the records' walks over their
// layouts reach it: the value of a field of width bytes (1, 2 or 4), taken
// or shown as the control's kind does.
class IFieldEdit {
  public:
    virtual ~IFieldEdit() = default;
    virtual std::uint32_t FieldValue(int width) = 0;
    virtual void SetFieldValue(std::uint32_t value, int width) = 0;
};

// Hexadecimal edit of a 1-, 2- or 4-byte value.
class IHexEdit : public IFieldEdit {
  public:
    virtual std::uint8_t GetCharValue() = 0;
    virtual void SetCharValue(std::uint8_t value) = 0;
    virtual std::uint16_t GetShortValue() = 0;
    virtual void SetShortValue(std::uint16_t value) = 0;
    virtual std::uint32_t GetLongValue() = 0;
    virtual void SetLongValue(std::uint32_t value) = 0;

    std::uint32_t FieldValue(int width) final {
        return width == 1 ? GetCharValue() : width == 2 ? GetShortValue() : GetLongValue();
    }
    void SetFieldValue(std::uint32_t value, int width) final {
        if (width == 1)
            SetCharValue(static_cast<std::uint8_t>(value));
        else if (width == 2)
            SetShortValue(static_cast<std::uint16_t>(value));
        else
            SetLongValue(value);
    }
};

// Edit of a 32-bit variable hash.
class IHashEdit : public IFieldEdit {
  public:
    virtual std::uint32_t GetHash() = 0;
    virtual void SetHash(std::uint32_t value) = 0;

    std::uint32_t FieldValue(int) final { return GetHash(); }
    void SetFieldValue(std::uint32_t value, int) final { SetHash(value); }
};

// Drop-down list of named 8-bit codes. SelectValue raises the list's own
// error for a code it does not have; CurrentValue raises when nothing is
// selected.
class ICodedList : public IFieldEdit {
  public:
    virtual std::uint8_t CurrentValue() = 0;
    virtual void SelectValue(std::uint8_t code) = 0;

    std::uint32_t FieldValue(int) final { return CurrentValue(); }
    void SetFieldValue(std::uint32_t value, int) final {
        SelectValue(static_cast<std::uint8_t>(value));
    }
};

// Drop-down list of code-record types.
class IRecordTypeList : public IFieldEdit {
  public:
    virtual std::uint32_t GetRecordType() = 0;
    virtual void SetRecordType(std::uint32_t type) = 0;

    std::uint32_t FieldValue(int) final { return GetRecordType(); }
    void SetFieldValue(std::uint32_t value, int) final { SetRecordType(value); }
};

// Editor of one Code sub-record: NOT flag, referenced section and index.
class ISubRecordEditor {
  public:
    virtual ~ISubRecordEditor() = default;
    virtual std::uint8_t GetByte0Value() = 0;
    virtual void SetByte0Value(std::uint8_t value) = 0;
    virtual std::uint32_t GetSectNumber() = 0;
    virtual void SetSectNumber(std::uint32_t value) = 0;
    virtual std::uint32_t GetSectIndex() = 0;
    virtual void SetSectIndex(std::uint32_t value) = 0;
};

// What a section with a page is bound to: the page's title panel, list box and
// change flag.
struct TPageControls {
    ITitlePanel& Title;
    IListBox& List;
    bool& Changed;
};

// The quest window as the model sees it: each record page's title, list,
// change flag and field controls, found by section and field. It hears of
// every change of its quest (the quest subscribes it when it is built), its
// Modified mark among them.
class IQuestForm : public IQuestListener {
  public:
    ~IQuestForm() override = default;

    // The page of a section that has one (PageSections).
    virtual TPageControls PageControls(std::uint32_t section) = 0;
    // The control of a field of a section's page; field is the field's place
    // in the layout of the section's record kind (LayoutOf). The Codes
    // page's sub-records are reached through SubRecordEditor instead.
    virtual IFieldEdit& FieldEdit(std::uint32_t section, std::size_t field) = 0;
    // The Codes page's sub-record editors CodeSubRec1 .. CodeSubRec5, by
    // number 1..5.
    virtual ISubRecordEditor& SubRecordEditor(int number) = 0;
};
