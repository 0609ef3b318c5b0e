#include "CQBNItemRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "QuestForm.h"

std::string CQBNItemRecord::ListText() const {
    return NumberedLine("Item #", Index);
}

void CQBNItemRecord::Read(CBinFile& file) {
    Index = file.ReadShort();
    Type = file.ReadByte();
    Category = file.ReadShort();
    SubCategory = file.ReadShort();
    Hash = file.ReadLong();
    NullBytes = file.ReadLong();
    MsgID1 = file.ReadShort();
    MsgID2 = file.ReadShort();
    if (NullBytes != 0)
        throw EQBNUnexpected("Null Bytes not null in ItemRecord: " + SignedDecimal(NullBytes));
}

void CQBNItemRecord::GetFromForm() {
    Index = Form->ItemPage().ItemIndexEdit().GetShortValue();
    Type = Form->ItemPage().ItemTypeEdit().GetCharValue();
    Category = Form->ItemPage().ItemCategoryEdit().GetShortValue();
    SubCategory = Form->ItemPage().ItemSubCategoryEdit().GetShortValue();
    Hash = Form->ItemPage().ItemHashEdit().GetHash();
    NullBytes = Form->ItemPage().ItemNullBytesEdit().GetLongValue();
    MsgID1 = Form->ItemPage().ItemMsgID1Edit().GetShortValue();
    MsgID2 = Form->ItemPage().ItemMsgID2Edit().GetShortValue();
}

void CQBNItemRecord::PutToForm() {
    Form->ItemPage().ItemIndexEdit().SetShortValue(Index);
    Form->ItemPage().ItemTypeEdit().SetCharValue(Type);
    Form->ItemPage().ItemCategoryEdit().SetShortValue(Category);
    Form->ItemPage().ItemSubCategoryEdit().SetShortValue(SubCategory);
    Form->ItemPage().ItemHashEdit().SetHash(Hash);
    Form->ItemPage().ItemNullBytesEdit().SetLongValue(NullBytes);
    Form->ItemPage().ItemMsgID1Edit().SetShortValue(MsgID1);
    Form->ItemPage().ItemMsgID2Edit().SetShortValue(MsgID2);
}

void CQBNItemRecord::Write(CBinFile& file) const {
    file.WriteShort(Index);
    file.WriteByte(Type);
    file.WriteShort(Category);
    file.WriteShort(SubCategory);
    file.WriteLong(Hash);
    file.WriteLong(NullBytes);
    file.WriteShort(MsgID1);
    file.WriteShort(MsgID2);
}
