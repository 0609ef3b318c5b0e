#pragma once

// Plain value holders standing in for the quest window's controls, so the
// model's page and record operations can be driven without widgets.

#include "Exception.h"
#include "QuestForm.h"
#include "QuestSections.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TFakeTitlePanel : public ITitlePanel {
  public:
    void SetCaption(const std::string& caption) override { Caption = caption; }
    std::string Caption;
};

class TFakeListBox : public IListBox {
  public:
    void Clear() override {
        Lines.clear();
        Selected = -1;
    }
    void Append(const std::string& line) override { Lines.push_back(line); }
    int LineCount() const override { return static_cast<int>(Lines.size()); }
    void SelectLine(int index) override {
        Selected = index >= 0 && index < LineCount() ? index : -1;
    }
    int SelectedLine() const override { return Selected; }

    std::vector<std::string> Lines;
    int Selected = -1;
};

// Holds one value; reads and sets of each width see its low bits.
class TFakeHexEdit : public IHexEdit {
  public:
    std::uint8_t GetCharValue() override { return static_cast<std::uint8_t>(Value); }
    void SetCharValue(std::uint8_t v) override { Set(v); }
    std::uint16_t GetShortValue() override { return static_cast<std::uint16_t>(Value); }
    void SetShortValue(std::uint16_t v) override { Set(v); }
    std::uint32_t GetLongValue() override { return Value; }
    void SetLongValue(std::uint32_t v) override { Set(v); }

    std::uint32_t Value = 0;
    int Sets = 0;

  private:
    void Set(std::uint32_t v) {
        Value = v;
        ++Sets;
    }
};

class TFakeHashEdit : public IHashEdit {
  public:
    std::uint32_t GetHash() override { return Value; }
    void SetHash(std::uint32_t v) override {
        Value = v;
        ++Sets;
    }
    std::uint32_t Value = 0;
    int Sets = 0;
};

// A coded list: refuses a code it does not have with its list's message, and
// raises when asked for the current code before anything was selected.
class TFakeCodedList : public ICodedList {
  public:
    TFakeCodedList(std::set<std::uint8_t> codes, std::string outOfRange, std::string noSelection)
        : Codes(std::move(codes)), OutOfRange(std::move(outOfRange)),
          NoSelection(std::move(noSelection)) {}

    std::uint8_t CurrentValue() override {
        if (!Value)
            throw Exception(NoSelection);
        return *Value;
    }
    void SelectValue(std::uint8_t code) override {
        if (!Codes.count(code))
            throw Exception(OutOfRange);
        Value = code;
        ++Sets;
    }

    std::set<std::uint8_t> Codes;
    std::string OutOfRange;
    std::string NoSelection;
    std::optional<std::uint8_t> Value;
    int Sets = 0;
};

class TFakeRecordTypeList : public IRecordTypeList {
  public:
    std::uint32_t GetRecordType() override { return Value; }
    void SetRecordType(std::uint32_t type) override {
        Value = type;
        ++Sets;
    }
    std::uint32_t Value = 0;
    int Sets = 0;
};

class TFakeSubRecordEditor : public ISubRecordEditor {
  public:
    std::uint8_t GetByte0Value() override { return Not; }
    void SetByte0Value(std::uint8_t v) override {
        Not = v == 1 ? 1 : 0;
        ++Sets;
    }
    std::uint32_t GetSectNumber() override { return SectNumber; }
    void SetSectNumber(std::uint32_t v) override {
        SectNumber = v;
        ++Sets;
    }
    std::uint32_t GetSectIndex() override { return SectIndex; }
    void SetSectIndex(std::uint32_t v) override {
        SectIndex = v;
        ++Sets;
    }
    std::uint8_t Not = 0;
    std::uint32_t SectNumber = 0;
    std::uint32_t SectIndex = 0;
    int Sets = 0;
};

// One record page: its title, list and change flag.
struct TFakePage {
    TFakeTitlePanel Title;
    TFakeListBox List;
    bool Changed = false;
};

// One object stands in for the window and all its pages.
class TFakeQuestForm : public IQuestForm,
                       public IItemPage,
                       public INPCPage,
                       public ILocPage,
                       public ILenPage,
                       public IMobPage,
                       public ICodePage,
                       public IFlagPage {
  public:
    // The mob-type list's 59 codes: 0 to 40, then 128 to 145.
    static std::set<std::uint8_t> MobTypeCodes() {
        std::set<std::uint8_t> codes;
        for (int k = 0; k <= 58; ++k)
            codes.insert(static_cast<std::uint8_t>(k <= 40 ? k : k + 87));
        return codes;
    }

    IItemPage& ItemPage() override { return *this; }
    INPCPage& NPCPage() override { return *this; }
    ILocPage& LocPage() override { return *this; }
    ILenPage& LenPage() override { return *this; }
    IMobPage& MobPage() override { return *this; }
    ICodePage& CodePage() override { return *this; }
    IFlagPage& FlagPage() override { return *this; }
    TPageControls PageControls(std::uint32_t section) override {
        TFakePage& page = Page(section);
        return {page.Title, page.List, page.Changed};
    }
    // The window's Modified mark: the quest's, as announced.
    void ModifiedChanged(bool modified) override { ModifiedFlag = modified; }

    // The page of a section with a page.
    TFakePage& Page(std::uint32_t section) {
        TFakePage* pages[] = {&Items, &NPCs, &Locs, &Lens, &Mobs, &Codes, &Flags};
        for (std::size_t at = 0; at < PageSections.size(); ++at)
            if (PageSections[at] == section)
                return *pages[at];
        throw Exception("No page for section " + std::to_string(section) + ".");
    }

    ITitlePanel& ItemTitlePanel() override { return Items.Title; }
    IListBox& ItemList() override { return Items.List; }
    bool& ItemChanged() override { return Items.Changed; }
    IHexEdit& ItemIndexEdit() override { return ItemIndex; }
    IHexEdit& ItemTypeEdit() override { return ItemType; }
    IHexEdit& ItemCategoryEdit() override { return ItemCategory; }
    IHexEdit& ItemSubCategoryEdit() override { return ItemSubCategory; }
    IHashEdit& ItemHashEdit() override { return ItemHash; }
    IHexEdit& ItemNullBytesEdit() override { return ItemNullBytes; }
    IHexEdit& ItemMsgID1Edit() override { return ItemMsgID1; }
    IHexEdit& ItemMsgID2Edit() override { return ItemMsgID2; }

    ITitlePanel& NPCTitlePanel() override { return NPCs.Title; }
    IListBox& NPCList() override { return NPCs.List; }
    bool& NPCChanged() override { return NPCs.Changed; }
    IHexEdit& NPCIndexEdit() override { return NPCIndex; }
    ICodedList& NPCGenderEdit() override { return NPCGender; }
    IHexEdit& NPCFaceEdit() override { return NPCFace; }
    IHexEdit& NPCUnknownEdit() override { return NPCUnknown; }
    IHexEdit& NPCGroupEdit() override { return NPCGroup; }
    IHashEdit& NPCHashEdit() override { return NPCHash; }
    IHexEdit& NPCNullBytesEdit() override { return NPCNullBytes; }
    IHexEdit& NPCMsgID1Edit() override { return NPCMsgID1; }
    IHexEdit& NPCMsgID2Edit() override { return NPCMsgID2; }

    ITitlePanel& LocTitlePanel() override { return Locs.Title; }
    IListBox& LocList() override { return Locs.List; }
    bool& LocChanged() override { return Locs.Changed; }
    IHexEdit& LocIndexEdit() override { return LocIndex; }
    IHexEdit& LocNullShortEdit() override { return LocNullShort; }
    ICodedList& LocGeneralEdit() override { return LocGeneral; }
    IHexEdit& LocSecondaryEdit() override { return LocSecondary; }
    IHexEdit& LocTypeEdit() override { return LocType; }
    IHexEdit& LocUnknownEdit() override { return LocUnknown; }
    IHexEdit& LocGarbageEdit() override { return LocGarbage; }
    IHashEdit& LocHashEdit() override { return LocHash; }
    IHexEdit& LocNullLongEdit() override { return LocNullLong; }
    IHexEdit& LocMsgID1Edit() override { return LocMsgID1; }
    IHexEdit& LocMsgID2Edit() override { return LocMsgID2; }

    ITitlePanel& LenTitlePanel() override { return Lens.Title; }
    IListBox& LenList() override { return Lens.List; }
    bool& LenChanged() override { return Lens.Changed; }
    IHexEdit& LenIndexEdit() override { return LenIndex; }
    IHexEdit& LenUnknown1Edit() override { return LenUnknown1; }
    IHexEdit& LenUnknown2Edit() override { return LenUnknown2; }
    IHexEdit& LenTypeEdit() override { return LenType; }
    IHexEdit& LenMinimumEdit() override { return LenMinimum; }
    IHexEdit& LenMaximumEdit() override { return LenMaximum; }
    IHexEdit& LenNullLong1Edit() override { return LenNullLong1; }
    IHexEdit& LenNullLong2Edit() override { return LenNullLong2; }
    IHexEdit& LenLink1Edit() override { return LenLink1; }
    IHexEdit& LenLink2Edit() override { return LenLink2; }
    IHashEdit& LenHashEdit() override { return LenHash; }

    ITitlePanel& MobTitlePanel() override { return Mobs.Title; }
    IListBox& MobList() override { return Mobs.List; }
    bool& MobChanged() override { return Mobs.Changed; }
    IHexEdit& MobIndexEdit() override { return MobIndex; }
    IHexEdit& MobNullShortEdit() override { return MobNullShort; }
    ICodedList& MobMobTypeEdit() override { return MobMobType; }
    IHexEdit& MobUnknown1Edit() override { return MobUnknown1; }
    IHashEdit& MobHashEdit() override { return MobHash; }
    IHexEdit& MobNullLongEdit() override { return MobNullLong; }

    ITitlePanel& CodeTitlePanel() override { return Codes.Title; }
    IListBox& CodeList() override { return Codes.List; }
    bool& CodeChanged() override { return Codes.Changed; }
    IRecordTypeList& CodeRecordType() override { return CodeType; }
    IHexEdit& CodeSubCount() override { return CodeSubCountEdit; }
    ISubRecordEditor& CodeSubRec(int number) override { return CodeSubRecs.at(number - 1); }
    IHexEdit& CodeMsgIDEdit() override { return CodeMsgID; }
    IHexEdit& CodeUnknown4() override { return CodeUnknown4Edit; }

    ITitlePanel& FlagTitlePanel() override { return Flags.Title; }
    IListBox& FlagList() override { return Flags.List; }
    bool& FlagChanged() override { return Flags.Changed; }
    IHexEdit& FlagIndexEdit() override { return FlagIndex; }
    IHexEdit& FlagIsGlobalEdit() override { return FlagIsGlobal; }
    IHexEdit& FlagGlobalRefEdit() override { return FlagGlobalRef; }
    IHashEdit& FlagHashEdit() override { return FlagHash; }

    bool ModifiedFlag = false;

    TFakePage Items, NPCs, Locs, Lens, Mobs, Codes, Flags;

    TFakeHexEdit ItemIndex, ItemType, ItemCategory, ItemSubCategory, ItemNullBytes, ItemMsgID1,
        ItemMsgID2;
    TFakeHashEdit ItemHash;

    TFakeHexEdit NPCIndex, NPCFace, NPCUnknown, NPCGroup, NPCNullBytes, NPCMsgID1, NPCMsgID2;
    TFakeCodedList NPCGender{{0x00, 0x01, 0x8C, 0xFF},
                             "NPC/Gender : Value out of range.",
                             "NPC/Gender: No Item Selected."};
    TFakeHashEdit NPCHash;

    TFakeHexEdit LocIndex, LocNullShort, LocSecondary, LocType, LocUnknown, LocGarbage, LocNullLong,
        LocMsgID1, LocMsgID2;
    TFakeCodedList LocGeneral{
        {0x00, 0x01, 0x02}, "Loc/General : Value out of range.", "Loc/General: No Item Selected."};
    TFakeHashEdit LocHash;

    TFakeHexEdit LenIndex, LenUnknown1, LenUnknown2, LenType, LenMinimum, LenMaximum, LenNullLong1,
        LenNullLong2, LenLink1, LenLink2;
    TFakeHashEdit LenHash;

    TFakeHexEdit MobIndex, MobNullShort, MobUnknown1, MobNullLong;
    TFakeCodedList MobMobType{MobTypeCodes(), "Mob/Type : Value out of range.",
                              "Mob/Type: No Item Selected."};
    TFakeHashEdit MobHash;

    TFakeRecordTypeList CodeType;
    TFakeHexEdit CodeSubCountEdit, CodeMsgID, CodeUnknown4Edit;
    std::array<TFakeSubRecordEditor, 5> CodeSubRecs;

    TFakeHexEdit FlagIndex, FlagIsGlobal, FlagGlobalRef;
    TFakeHashEdit FlagHash;
};
