#pragma once

#include "QuestForm.h"
#include "TRecordPage.h"

class THashEdit;
class THashList;
class TItemCategoryList;
class TItemMainTypeList;
class TLocGeneral;
class TLocSecondary;
class TLongHexEdit;
class TMobType;
class TNPCGender;

// The record pages whose fields are hex edits, hash edits and value lists,
// one class each. A page's field change handler sets its change flag; the
// section clears it when it shows or stores a record. Hash edits look their
// strings up in hashList (the main window's; not owned, may be null).

class TItemPage : public TRecordPage, public IItemPage {
    Q_OBJECT
  public:
    explicit TItemPage(THashList* hashList, QWidget* parent = nullptr);

    ITitlePanel& ItemTitlePanel() override;
    IListBox& ItemList() override;
    bool& ItemChanged() override { return Changed; }
    IHexEdit& ItemIndexEdit() override;
    IHexEdit& ItemTypeEdit() override;
    IHexEdit& ItemCategoryEdit() override;
    IHexEdit& ItemSubCategoryEdit() override;
    IHashEdit& ItemHashEdit() override;
    IHexEdit& ItemNullBytesEdit() override;
    IHexEdit& ItemMsgID1Edit() override;
    IHexEdit& ItemMsgID2Edit() override;

    void ItemFieldsChange(QObject* Sender);

  private:
    TLongHexEdit *FIndex, *FType, *FCategory, *FSubCategory, *FNullBytes, *FMsgID1, *FMsgID2;
    THashEdit* FHash;
    TItemMainTypeList* FMainType;
    TItemCategoryList* FCategoryList;
};

class TNPCPage : public TRecordPage, public INPCPage {
    Q_OBJECT
  public:
    explicit TNPCPage(THashList* hashList, QWidget* parent = nullptr);

    ITitlePanel& NPCTitlePanel() override;
    IListBox& NPCList() override;
    bool& NPCChanged() override { return Changed; }
    IHexEdit& NPCIndexEdit() override;
    ICodedList& NPCGenderEdit() override;
    IHexEdit& NPCFaceEdit() override;
    IHexEdit& NPCUnknownEdit() override;
    IHexEdit& NPCGroupEdit() override;
    IHashEdit& NPCHashEdit() override;
    IHexEdit& NPCNullBytesEdit() override;
    IHexEdit& NPCMsgID1Edit() override;
    IHexEdit& NPCMsgID2Edit() override;

    void NPCFieldsChange(QObject* Sender);

  private:
    TLongHexEdit *FIndex, *FFace, *FUnknown, *FGroup, *FNullBytes, *FMsgID1, *FMsgID2;
    TNPCGender* FGender;
    THashEdit* FHash;
};

class TLocPage : public TRecordPage, public ILocPage {
    Q_OBJECT
  public:
    explicit TLocPage(THashList* hashList, QWidget* parent = nullptr);

    ITitlePanel& LocTitlePanel() override;
    IListBox& LocList() override;
    bool& LocChanged() override { return Changed; }
    IHexEdit& LocIndexEdit() override;
    IHexEdit& LocNullShortEdit() override;
    ICodedList& LocGeneralEdit() override;
    IHexEdit& LocSecondaryEdit() override;
    IHexEdit& LocTypeEdit() override;
    IHexEdit& LocUnknownEdit() override;
    IHexEdit& LocGarbageEdit() override;
    IHashEdit& LocHashEdit() override;
    IHexEdit& LocNullLongEdit() override;
    IHexEdit& LocMsgID1Edit() override;
    IHexEdit& LocMsgID2Edit() override;

    void LocFieldsChange(QObject* Sender);

  private:
    TLongHexEdit *FIndex, *FNullShort, *FSecondary, *FType, *FUnknown, *FGarbage, *FNullLong,
        *FMsgID1, *FMsgID2;
    TLocGeneral* FGeneral;
    TLocSecondary* FSecondaryList;
    THashEdit* FHash;
};

class TLenPage : public TRecordPage, public ILenPage {
    Q_OBJECT
  public:
    explicit TLenPage(THashList* hashList, QWidget* parent = nullptr);

    ITitlePanel& LenTitlePanel() override;
    IListBox& LenList() override;
    bool& LenChanged() override { return Changed; }
    IHexEdit& LenIndexEdit() override;
    IHexEdit& LenUnknown1Edit() override;
    IHexEdit& LenUnknown2Edit() override;
    IHexEdit& LenTypeEdit() override;
    IHexEdit& LenMinimumEdit() override;
    IHexEdit& LenMaximumEdit() override;
    IHexEdit& LenNullLong1Edit() override;
    IHexEdit& LenNullLong2Edit() override;
    IHexEdit& LenLink1Edit() override;
    IHexEdit& LenLink2Edit() override;
    IHashEdit& LenHashEdit() override;

    void LenFieldsChange(QObject* Sender);

  private:
    TLongHexEdit *FIndex, *FUnknown1, *FUnknown2, *FType, *FMinimum, *FMaximum, *FNullLong1,
        *FNullLong2, *FLink1, *FLink2;
    THashEdit* FHash;
};

class TMobPage : public TRecordPage, public IMobPage {
    Q_OBJECT
  public:
    explicit TMobPage(THashList* hashList, QWidget* parent = nullptr);

    ITitlePanel& MobTitlePanel() override;
    IListBox& MobList() override;
    bool& MobChanged() override { return Changed; }
    IHexEdit& MobIndexEdit() override;
    IHexEdit& MobNullShortEdit() override;
    ICodedList& MobMobTypeEdit() override;
    IHexEdit& MobUnknown1Edit() override;
    IHashEdit& MobHashEdit() override;
    IHexEdit& MobNullLongEdit() override;

    void MobFieldsChange(QObject* Sender);

  private:
    TLongHexEdit *FIndex, *FNullShort, *FUnknown1, *FNullLong;
    TMobType* FMobType;
    THashEdit* FHash;
};

class TFlagPage : public TRecordPage, public IFlagPage {
    Q_OBJECT
  public:
    explicit TFlagPage(THashList* hashList, QWidget* parent = nullptr);

    ITitlePanel& FlagTitlePanel() override;
    IListBox& FlagList() override;
    bool& FlagChanged() override { return Changed; }
    IHexEdit& FlagIndexEdit() override;
    IHexEdit& FlagIsGlobalEdit() override;
    IHexEdit& FlagGlobalRefEdit() override;
    IHashEdit& FlagHashEdit() override;

    void FlagFieldsChange(QObject* Sender);

  private:
    TLongHexEdit *FIndex, *FIsGlobal, *FGlobalRef;
    THashEdit* FHash;
};
