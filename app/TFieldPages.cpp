#include "TFieldPages.h"

#include "THashEdit.h"
#include "TItemCategoryList.h"
#include "TItemMainTypeList.h"
#include "TListBox.h"
#include "TLocGeneral.h"
#include "TLocSecondary.h"
#include "TLongHexEdit.h"
#include "TMobType.h"
#include "TNPCGender.h"
#include "TTitlePanel.h"

namespace {

// A hex edit of bytes bytes (1, 2 or 4) named name, reporting the user's
// changes to handler.
template <class TPage>
TLongHexEdit* Hex(TPage* page, const char* name, int bytes, void (TPage::*handler)(QObject*)) {
    auto* edit = MakeHexEdit(page, name, bytes);
    QObject::connect(edit, &TLongHexEdit::OnModified, page, handler);
    return edit;
}

template <class TPage>
THashEdit* Hash(TPage* page, const char* name, THashList* hashList,
                void (TPage::*handler)(QObject*)) {
    auto* edit = new THashEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetHashList(hashList);
    // The control places its parts itself: room for the hex digits and a
    // string of some length.
    edit->setMinimumSize(330, edit->HexHashEdit->sizeHint().height());
    edit->setFocusProxy(edit->HexHashEdit);
    QObject::connect(edit, &THashEdit::OnModified, page, handler);
    return edit;
}

template <class TList, class TPage>
TList* Coded(TPage* page, const char* name, void (TPage::*handler)(QObject*)) {
    auto* list = new TList(page);
    list->setObjectName(QString::fromLatin1(name));
    QObject::connect(list, &TList::OnChange, page, handler);
    return list;
}

// A linked list has no handler of its own: a pick writes its edit, which
// reports the change.
template <class TList, class TPage>
TList* Linked(TPage* page, const char* name, TLongHexEdit* edit, int width) {
    auto* list = new TList(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumWidth(width);
    list->SetLinkedEdit(edit);
    return list;
}

} // namespace

// Items.

TItemPage::TItemPage(THashList* hashList, QWidget* parent)
    : TRecordPage(QStringLiteral("Item"), QStringLiteral("? Item(s)"), parent) {
    const auto h = &TItemPage::ItemFieldsChange;
    FIndex = Hex(this, "ItemIndexEdit", 2, h);
    FType = Hex(this, "ItemTypeEdit", 1, h);
    FMainType = Linked<TItemMainTypeList>(this, "ItemMainTypeList", FType, 150);
    FCategory = Hex(this, "ItemCategoryEdit", 2, h);
    FCategoryList = Linked<TItemCategoryList>(this, "ItemCategoryList1", FCategory, 200);
    FSubCategory = Hex(this, "ItemSubCategoryEdit", 2, h);
    FHash = Hash(this, "ItemHashEdit", hashList, h);
    FNullBytes = Hex(this, "ItemNullBytesEdit", 4, h);
    FMsgID1 = Hex(this, "ItemMsgID1Edit", 2, h);
    FMsgID2 = Hex(this, "ItemMsgID2Edit", 2, h);
    AddRow(QStringLiteral("Record &Index"), FIndex);
    AddRow(QStringLiteral("&Type"), FType, FMainType);
    AddRow(QStringLiteral("&Category"), FCategory, FCategoryList);
    AddRow(QStringLiteral("&Sub-Category"), FSubCategory);
    AddRow(QStringLiteral("Msg Variable &Hash"), FHash, nullptr, FHash->HexHashEdit);
    AddRow(QStringLiteral("&Null Bytes"), FNullBytes);
    AddRow(QStringLiteral("Message ID #&1"), FMsgID1);
    AddRow(QStringLiteral("Message ID #&2"), FMsgID2);
    FinishRows();
}

ITitlePanel& TItemPage::ItemTitlePanel() {
    return *Title();
}
IListBox& TItemPage::ItemList() {
    return *List();
}
IHexEdit& TItemPage::ItemIndexEdit() {
    return *FIndex;
}
IHexEdit& TItemPage::ItemTypeEdit() {
    return *FType;
}
IHexEdit& TItemPage::ItemCategoryEdit() {
    return *FCategory;
}
IHexEdit& TItemPage::ItemSubCategoryEdit() {
    return *FSubCategory;
}
IHashEdit& TItemPage::ItemHashEdit() {
    return *FHash;
}
IHexEdit& TItemPage::ItemNullBytesEdit() {
    return *FNullBytes;
}
IHexEdit& TItemPage::ItemMsgID1Edit() {
    return *FMsgID1;
}
IHexEdit& TItemPage::ItemMsgID2Edit() {
    return *FMsgID2;
}
void TItemPage::ItemFieldsChange(QObject*) {
    NoteFieldChange();
}

// NPCs.

TNPCPage::TNPCPage(THashList* hashList, QWidget* parent)
    : TRecordPage(QStringLiteral("NPC"), QStringLiteral("? NPC(s)"), parent) {
    const auto h = &TNPCPage::NPCFieldsChange;
    FIndex = Hex(this, "NPCIndexEdit", 2, h);
    FGender = Coded<TNPCGender>(this, "NPCGenderEdit", h);
    FFace = Hex(this, "NPCFaceEdit", 1, h);
    FUnknown = Hex(this, "NPCUnknownEdit", 2, h);
    FGroup = Hex(this, "NPCGroupEdit", 2, h);
    FHash = Hash(this, "NPCHashEdit", hashList, h);
    FNullBytes = Hex(this, "NPCNullBytesEdit", 4, h);
    FMsgID1 = Hex(this, "NPCMsgID1Edit", 2, h);
    FMsgID2 = Hex(this, "NPCMsgID2Edit", 2, h);
    AddRow(QStringLiteral("Record &Index"), FIndex);
    AddRow(QStringLiteral("&Gender"), FGender);
    AddRow(QStringLiteral("&Face"), FFace);
    AddRow(QStringLiteral("&Unknown"), FUnknown);
    AddRow(QStringLiteral("G&roup"), FGroup);
    AddRow(QStringLiteral("Variable &Hash"), FHash, nullptr, FHash->HexHashEdit);
    AddRow(QStringLiteral("&Null Bytes"), FNullBytes);
    AddRow(QStringLiteral("Message ID #&1"), FMsgID1);
    AddRow(QStringLiteral("Message ID #&2"), FMsgID2);
    FinishRows();
}

ITitlePanel& TNPCPage::NPCTitlePanel() {
    return *Title();
}
IListBox& TNPCPage::NPCList() {
    return *List();
}
IHexEdit& TNPCPage::NPCIndexEdit() {
    return *FIndex;
}
ICodedList& TNPCPage::NPCGenderEdit() {
    return *FGender;
}
IHexEdit& TNPCPage::NPCFaceEdit() {
    return *FFace;
}
IHexEdit& TNPCPage::NPCUnknownEdit() {
    return *FUnknown;
}
IHexEdit& TNPCPage::NPCGroupEdit() {
    return *FGroup;
}
IHashEdit& TNPCPage::NPCHashEdit() {
    return *FHash;
}
IHexEdit& TNPCPage::NPCNullBytesEdit() {
    return *FNullBytes;
}
IHexEdit& TNPCPage::NPCMsgID1Edit() {
    return *FMsgID1;
}
IHexEdit& TNPCPage::NPCMsgID2Edit() {
    return *FMsgID2;
}
void TNPCPage::NPCFieldsChange(QObject*) {
    NoteFieldChange();
}

// Locations.

TLocPage::TLocPage(THashList* hashList, QWidget* parent)
    : TRecordPage(QStringLiteral("Loc"), QStringLiteral("? Location(s)"), parent) {
    const auto h = &TLocPage::LocFieldsChange;
    FIndex = Hex(this, "LocIndexEdit", 1, h);
    FNullShort = Hex(this, "LocNullShortEdit", 2, h);
    FGeneral = Coded<TLocGeneral>(this, "LocGeneralEdit", h);
    FSecondary = Hex(this, "LocSecondaryEdit", 2, h);
    FSecondaryList = Linked<TLocSecondary>(this, "LocSecondary", FSecondary, 150);
    FType = Hex(this, "LocTypeEdit", 2, h);
    FUnknown = Hex(this, "LocUnknownEdit", 2, h);
    FGarbage = Hex(this, "LocGarbageEdit", 2, h);
    FHash = Hash(this, "LocHashEdit", hashList, h);
    FNullLong = Hex(this, "LocNullLongEdit", 4, h);
    FMsgID1 = Hex(this, "LocMsgID1Edit", 2, h);
    FMsgID2 = Hex(this, "LocMsgID2Edit", 2, h);
    AddRow(QStringLiteral("Record &Index"), FIndex);
    AddRow(QStringLiteral("Null Short"), FNullShort);
    AddRow(QStringLiteral("&General Location"), FGeneral);
    AddRow(QStringLiteral("&2ndary Location"), FSecondary, FSecondaryList);
    AddRow(QStringLiteral("&Type"), FType);
    AddRow(QStringLiteral("&Unknown"), FUnknown);
    AddRow(QStringLiteral("G&arbage"), FGarbage);
    AddRow(QStringLiteral("Variable &Hash"), FHash, nullptr, FHash->HexHashEdit);
    AddRow(QStringLiteral("&Null Long"), FNullLong);
    AddRow(QStringLiteral("Message ID #&1"), FMsgID1);
    AddRow(QStringLiteral("Message ID #&2"), FMsgID2);
    FinishRows();
}

ITitlePanel& TLocPage::LocTitlePanel() {
    return *Title();
}
IListBox& TLocPage::LocList() {
    return *List();
}
IHexEdit& TLocPage::LocIndexEdit() {
    return *FIndex;
}
IHexEdit& TLocPage::LocNullShortEdit() {
    return *FNullShort;
}
ICodedList& TLocPage::LocGeneralEdit() {
    return *FGeneral;
}
IHexEdit& TLocPage::LocSecondaryEdit() {
    return *FSecondary;
}
IHexEdit& TLocPage::LocTypeEdit() {
    return *FType;
}
IHexEdit& TLocPage::LocUnknownEdit() {
    return *FUnknown;
}
IHexEdit& TLocPage::LocGarbageEdit() {
    return *FGarbage;
}
IHashEdit& TLocPage::LocHashEdit() {
    return *FHash;
}
IHexEdit& TLocPage::LocNullLongEdit() {
    return *FNullLong;
}
IHexEdit& TLocPage::LocMsgID1Edit() {
    return *FMsgID1;
}
IHexEdit& TLocPage::LocMsgID2Edit() {
    return *FMsgID2;
}
void TLocPage::LocFieldsChange(QObject*) {
    NoteFieldChange();
}

// Lengths.

TLenPage::TLenPage(THashList* hashList, QWidget* parent)
    : TRecordPage(QStringLiteral("Len"), QStringLiteral("? Length(s)"), parent) {
    const auto h = &TLenPage::LenFieldsChange;
    FIndex = Hex(this, "LenIndexEdit", 2, h);
    FUnknown1 = Hex(this, "LenUnknown1Edit", 1, h);
    FUnknown2 = Hex(this, "LenUnknown2Edit", 1, h);
    FType = Hex(this, "LenTypeEdit", 1, h);
    FMinimum = Hex(this, "LenMinimumEdit", 4, h);
    FMaximum = Hex(this, "LenMaximumEdit", 4, h);
    FNullLong1 = Hex(this, "LenNullLong1Edit", 4, h);
    FNullLong2 = Hex(this, "LenNullLong2Edit", 4, h);
    FLink1 = Hex(this, "LenLink1Edit", 4, h);
    FLink2 = Hex(this, "LenLink2Edit", 4, h);
    FHash = Hash(this, "LenHashEdit", hashList, h);
    AddRow(QStringLiteral("Record &Index"), FIndex);
    AddRow(QStringLiteral("Unknown &1"), FUnknown1);
    AddRow(QStringLiteral("Unknown &2"), FUnknown2);
    AddRow(QStringLiteral("&Type"), FType);
    AddRow(QStringLiteral("&Minimum"), FMinimum);
    AddRow(QStringLiteral("Ma&ximum"), FMaximum);
    AddRow(QStringLiteral("Null Long 1"), FNullLong1);
    AddRow(QStringLiteral("Null Long 2"), FNullLong2);
    AddRow(QStringLiteral("&Link1"), FLink1);
    AddRow(QStringLiteral("Link2"), FLink2);
    AddRow(QStringLiteral("Msg Variable &Hash"), FHash, nullptr, FHash->HexHashEdit);
    FinishRows();
}

ITitlePanel& TLenPage::LenTitlePanel() {
    return *Title();
}
IListBox& TLenPage::LenList() {
    return *List();
}
IHexEdit& TLenPage::LenIndexEdit() {
    return *FIndex;
}
IHexEdit& TLenPage::LenUnknown1Edit() {
    return *FUnknown1;
}
IHexEdit& TLenPage::LenUnknown2Edit() {
    return *FUnknown2;
}
IHexEdit& TLenPage::LenTypeEdit() {
    return *FType;
}
IHexEdit& TLenPage::LenMinimumEdit() {
    return *FMinimum;
}
IHexEdit& TLenPage::LenMaximumEdit() {
    return *FMaximum;
}
IHexEdit& TLenPage::LenNullLong1Edit() {
    return *FNullLong1;
}
IHexEdit& TLenPage::LenNullLong2Edit() {
    return *FNullLong2;
}
IHexEdit& TLenPage::LenLink1Edit() {
    return *FLink1;
}
IHexEdit& TLenPage::LenLink2Edit() {
    return *FLink2;
}
IHashEdit& TLenPage::LenHashEdit() {
    return *FHash;
}
void TLenPage::LenFieldsChange(QObject*) {
    NoteFieldChange();
}

// Mobs.

TMobPage::TMobPage(THashList* hashList, QWidget* parent)
    : TRecordPage(QStringLiteral("Mob"), QStringLiteral("? Mob(s)"), parent) {
    const auto h = &TMobPage::MobFieldsChange;
    FIndex = Hex(this, "MobIndexEdit", 1, h);
    FNullShort = Hex(this, "MobNullShortEdit", 2, h);
    FMobType = Coded<TMobType>(this, "MobMobTypeEdit", h);
    FUnknown1 = Hex(this, "MobUnknown1Edit", 2, h);
    FHash = Hash(this, "MobHashEdit", hashList, h);
    FNullLong = Hex(this, "MobNullLongEdit", 4, h);
    AddRow(QStringLiteral("Record &Index"), FIndex);
    AddRow(QStringLiteral("Null Short"), FNullShort);
    AddRow(QStringLiteral("&Mob Type"), FMobType);
    AddRow(QStringLiteral("Mob &Count ?"), FUnknown1);
    AddRow(QStringLiteral("Variable &Hash"), FHash, nullptr, FHash->HexHashEdit);
    AddRow(QStringLiteral("&Null Long"), FNullLong);
    FinishRows();
}

ITitlePanel& TMobPage::MobTitlePanel() {
    return *Title();
}
IListBox& TMobPage::MobList() {
    return *List();
}
IHexEdit& TMobPage::MobIndexEdit() {
    return *FIndex;
}
IHexEdit& TMobPage::MobNullShortEdit() {
    return *FNullShort;
}
ICodedList& TMobPage::MobMobTypeEdit() {
    return *FMobType;
}
IHexEdit& TMobPage::MobUnknown1Edit() {
    return *FUnknown1;
}
IHashEdit& TMobPage::MobHashEdit() {
    return *FHash;
}
IHexEdit& TMobPage::MobNullLongEdit() {
    return *FNullLong;
}
void TMobPage::MobFieldsChange(QObject*) {
    NoteFieldChange();
}

// Flags.

TFlagPage::TFlagPage(THashList* hashList, QWidget* parent)
    : TRecordPage(QStringLiteral("Flag"), QStringLiteral("? Flag(s)"), parent) {
    const auto h = &TFlagPage::FlagFieldsChange;
    FIndex = Hex(this, "FlagIndexEdit", 2, h);
    FIsGlobal = Hex(this, "FlagIsGlobalEdit", 1, h);
    FGlobalRef = Hex(this, "FlagGlobalRefEdit", 1, h);
    FHash = Hash(this, "FlagHashEdit", hashList, h);
    AddRow(QStringLiteral("Record &Index"), FIndex);
    AddRow(QStringLiteral("Is &Flag Global ?"), FIsGlobal);
    AddRow(QStringLiteral("Global &Reference"), FGlobalRef);
    AddRow(QStringLiteral("Variable &Hash"), FHash, nullptr, FHash->HexHashEdit);
    FinishRows();
}

ITitlePanel& TFlagPage::FlagTitlePanel() {
    return *Title();
}
IListBox& TFlagPage::FlagList() {
    return *List();
}
IHexEdit& TFlagPage::FlagIndexEdit() {
    return *FIndex;
}
IHexEdit& TFlagPage::FlagIsGlobalEdit() {
    return *FIsGlobal;
}
IHexEdit& TFlagPage::FlagGlobalRefEdit() {
    return *FGlobalRef;
}
IHashEdit& TFlagPage::FlagHashEdit() {
    return *FHash;
}
void TFlagPage::FlagFieldsChange(QObject*) {
    NoteFieldChange();
}
