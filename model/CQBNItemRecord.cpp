#include "CQBNItemRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "QuestForm.h"
#include "RecordLayouts.h"

std::string CQBNItemRecord::ListText() const {
    return NumberedLine("Item #", Index);
}

void CQBNItemRecord::Read(CBinFile& file) {
    ReadFields<ItemFields>(*this, file);
    if (NullBytes != 0)
        throw EQBNUnexpected("Null Bytes not null in ItemRecord: " + SignedDecimal(NullBytes));
}

void CQBNItemRecord::GetFromForm() {
    Index = Form->ItemIndexEdit().GetShortValue();
    Type = Form->ItemTypeEdit().GetCharValue();
    Category = Form->ItemCategoryEdit().GetShortValue();
    SubCategory = Form->ItemSubCategoryEdit().GetShortValue();
    Hash = Form->ItemHashEdit().GetHash();
    NullBytes = Form->ItemNullBytesEdit().GetLongValue();
    MsgID1 = Form->ItemMsgID1Edit().GetShortValue();
    MsgID2 = Form->ItemMsgID2Edit().GetShortValue();
}

void CQBNItemRecord::PutToForm() {
    Form->ItemIndexEdit().SetShortValue(Index);
    Form->ItemTypeEdit().SetCharValue(Type);
    Form->ItemCategoryEdit().SetShortValue(Category);
    Form->ItemSubCategoryEdit().SetShortValue(SubCategory);
    Form->ItemHashEdit().SetHash(Hash);
    Form->ItemNullBytesEdit().SetLongValue(NullBytes);
    Form->ItemMsgID1Edit().SetShortValue(MsgID1);
    Form->ItemMsgID2Edit().SetShortValue(MsgID2);
}

void CQBNItemRecord::Write(CBinFile& file) const {
    WriteFields<ItemFields>(*this, file);
}
