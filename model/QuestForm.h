#pragma once

#include "QuestChanges.h"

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

// Hexadecimal edit of a 1-, 2- or 4-byte value.
class IHexEdit {
  public:
    virtual ~IHexEdit() = default;
    virtual std::uint8_t GetCharValue() = 0;
    virtual void SetCharValue(std::uint8_t value) = 0;
    virtual std::uint16_t GetShortValue() = 0;
    virtual void SetShortValue(std::uint16_t value) = 0;
    virtual std::uint32_t GetLongValue() = 0;
    virtual void SetLongValue(std::uint32_t value) = 0;
};

// Edit of a 32-bit variable hash.
class IHashEdit {
  public:
    virtual ~IHashEdit() = default;
    virtual std::uint32_t GetHash() = 0;
    virtual void SetHash(std::uint32_t value) = 0;
};

// Drop-down list of named 8-bit codes. SelectValue raises the list's own
// error for a code it does not have; CurrentValue raises when nothing is
// selected.
class ICodedList {
  public:
    virtual ~ICodedList() = default;
    virtual std::uint8_t CurrentValue() = 0;
    virtual void SelectValue(std::uint8_t code) = 0;
};

// Drop-down list of code-record types.
class IRecordTypeList {
  public:
    virtual ~IRecordTypeList() = default;
    virtual std::uint32_t GetRecordType() = 0;
    virtual void SetRecordType(std::uint32_t type) = 0;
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

// The Items page, section 1: its title panel, list box, change flag and
// editing controls.
class IItemPage {
  public:
    virtual ~IItemPage() = default;
    virtual ITitlePanel& ItemTitlePanel() = 0;
    virtual IListBox& ItemList() = 0;
    virtual bool& ItemChanged() = 0;
    virtual IHexEdit& ItemIndexEdit() = 0;
    virtual IHexEdit& ItemTypeEdit() = 0;
    virtual IHexEdit& ItemCategoryEdit() = 0;
    virtual IHexEdit& ItemSubCategoryEdit() = 0;
    virtual IHashEdit& ItemHashEdit() = 0;
    virtual IHexEdit& ItemNullBytesEdit() = 0;
    virtual IHexEdit& ItemMsgID1Edit() = 0;
    virtual IHexEdit& ItemMsgID2Edit() = 0;
};

// The NPCs page, section 4: its title panel, list box, change flag and
// editing controls.
class INPCPage {
  public:
    virtual ~INPCPage() = default;
    virtual ITitlePanel& NPCTitlePanel() = 0;
    virtual IListBox& NPCList() = 0;
    virtual bool& NPCChanged() = 0;
    virtual IHexEdit& NPCIndexEdit() = 0;
    virtual ICodedList& NPCGenderEdit() = 0;
    virtual IHexEdit& NPCFaceEdit() = 0;
    virtual IHexEdit& NPCUnknownEdit() = 0;
    virtual IHexEdit& NPCGroupEdit() = 0;
    virtual IHashEdit& NPCHashEdit() = 0;
    virtual IHexEdit& NPCNullBytesEdit() = 0;
    virtual IHexEdit& NPCMsgID1Edit() = 0;
    virtual IHexEdit& NPCMsgID2Edit() = 0;
};

// The Locations page, section 5: its title panel, list box, change flag and
// editing controls.
class ILocPage {
  public:
    virtual ~ILocPage() = default;
    virtual ITitlePanel& LocTitlePanel() = 0;
    virtual IListBox& LocList() = 0;
    virtual bool& LocChanged() = 0;
    virtual IHexEdit& LocIndexEdit() = 0;
    virtual IHexEdit& LocNullShortEdit() = 0;
    virtual ICodedList& LocGeneralEdit() = 0;
    virtual IHexEdit& LocSecondaryEdit() = 0;
    virtual IHexEdit& LocTypeEdit() = 0;
    virtual IHexEdit& LocUnknownEdit() = 0;
    virtual IHexEdit& LocGarbageEdit() = 0;
    virtual IHashEdit& LocHashEdit() = 0;
    virtual IHexEdit& LocNullLongEdit() = 0;
    virtual IHexEdit& LocMsgID1Edit() = 0;
    virtual IHexEdit& LocMsgID2Edit() = 0;
};

// The Lengths page, section 7: its title panel, list box, change flag and
// editing controls.
class ILenPage {
  public:
    virtual ~ILenPage() = default;
    virtual ITitlePanel& LenTitlePanel() = 0;
    virtual IListBox& LenList() = 0;
    virtual bool& LenChanged() = 0;
    virtual IHexEdit& LenIndexEdit() = 0;
    virtual IHexEdit& LenUnknown1Edit() = 0;
    virtual IHexEdit& LenUnknown2Edit() = 0;
    virtual IHexEdit& LenTypeEdit() = 0;
    virtual IHexEdit& LenMinimumEdit() = 0;
    virtual IHexEdit& LenMaximumEdit() = 0;
    virtual IHexEdit& LenNullLong1Edit() = 0;
    virtual IHexEdit& LenNullLong2Edit() = 0;
    virtual IHexEdit& LenLink1Edit() = 0;
    virtual IHexEdit& LenLink2Edit() = 0;
    virtual IHashEdit& LenHashEdit() = 0;
};

// The Mobs page, section 8: its title panel, list box, change flag and
// editing controls.
class IMobPage {
  public:
    virtual ~IMobPage() = default;
    virtual ITitlePanel& MobTitlePanel() = 0;
    virtual IListBox& MobList() = 0;
    virtual bool& MobChanged() = 0;
    virtual IHexEdit& MobIndexEdit() = 0;
    virtual IHexEdit& MobNullShortEdit() = 0;
    virtual ICodedList& MobMobTypeEdit() = 0;
    virtual IHexEdit& MobUnknown1Edit() = 0;
    virtual IHashEdit& MobHashEdit() = 0;
    virtual IHexEdit& MobNullLongEdit() = 0;
};

// The Codes page, section 9: its title panel, list box, change flag and
// editing controls.
class ICodePage {
  public:
    virtual ~ICodePage() = default;
    virtual ITitlePanel& CodeTitlePanel() = 0;
    virtual IListBox& CodeList() = 0;
    virtual bool& CodeChanged() = 0;
    virtual IRecordTypeList& CodeRecordType() = 0;
    virtual IHexEdit& CodeSubCount() = 0;
    // Sub-record editors CodeSubRec1 .. CodeSubRec5, by number 1..5.
    virtual ISubRecordEditor& CodeSubRec(int number) = 0;
    virtual IHexEdit& CodeMsgIDEdit() = 0;
    virtual IHexEdit& CodeUnknown4() = 0;
};

// The Flags page, section 10: its title panel, list box, change flag and
// editing controls.
class IFlagPage {
  public:
    virtual ~IFlagPage() = default;
    virtual ITitlePanel& FlagTitlePanel() = 0;
    virtual IListBox& FlagList() = 0;
    virtual bool& FlagChanged() = 0;
    virtual IHexEdit& FlagIndexEdit() = 0;
    virtual IHexEdit& FlagIsGlobalEdit() = 0;
    virtual IHexEdit& FlagGlobalRefEdit() = 0;
    virtual IHashEdit& FlagHashEdit() = 0;
};

// What a section with a page is bound to: the page's title panel, list box and
// change flag.
struct TPageControls {
    ITitlePanel& Title;
    IListBox& List;
    bool& Changed;
};

// The quest window as the model sees it: one interface per record page. It
// hears of every change of its quest (the quest subscribes it when it is
// built), its Modified mark among them.
class IQuestForm : public IQuestListener {
  public:
    ~IQuestForm() override = default;

    virtual IItemPage& ItemPage() = 0;
    virtual INPCPage& NPCPage() = 0;
    virtual ILocPage& LocPage() = 0;
    virtual ILenPage& LenPage() = 0;
    virtual IMobPage& MobPage() = 0;
    virtual ICodePage& CodePage() = 0;
    virtual IFlagPage& FlagPage() = 0;

    // The page of a section that has one (PageSections).
    virtual TPageControls PageControls(std::uint32_t section) = 0;
};
