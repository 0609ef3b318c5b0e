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
    WriteFields<ItemFields>(*this, file);
}
