#include "CQBNLenRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "QuestForm.h"
#include "RecordLayouts.h"

std::string CQBNLenRecord::ListText() const {
    return NumberedLine("Length #", Index);
}

void CQBNLenRecord::Read(CBinFile& file) {
    ReadFields<LengthFields>(*this, file);
    if (NullLong1 != 0)
        throw EQBNUnexpected("Null long 1 in LenRecord not null: " + SignedDecimal(NullLong1));
    if (NullLong2 != 0)
        throw EQBNUnexpected("Null long 2 in LenRecord not null: " + SignedDecimal(NullLong2));
}

void CQBNLenRecord::GetFromForm() {
    Index = Form->LenIndexEdit().GetShortValue();
    Unknown1 = Form->LenUnknown1Edit().GetCharValue();
    Unknown2 = Form->LenUnknown2Edit().GetCharValue();
    Type = Form->LenTypeEdit().GetCharValue();
    Minimum = Form->LenMinimumEdit().GetLongValue();
    Maximum = Form->LenMaximumEdit().GetLongValue();
    NullLong1 = Form->LenNullLong1Edit().GetLongValue();
    NullLong2 = Form->LenNullLong2Edit().GetLongValue();
    Link1 = Form->LenLink1Edit().GetLongValue();
    Link2 = Form->LenLink2Edit().GetLongValue();
    Hash = Form->LenHashEdit().GetHash();
}

void CQBNLenRecord::PutToForm() {
    Form->LenIndexEdit().SetShortValue(Index);
    Form->LenUnknown1Edit().SetCharValue(Unknown1);
    Form->LenUnknown2Edit().SetCharValue(Unknown2);
    Form->LenTypeEdit().SetCharValue(Type);
    Form->LenMinimumEdit().SetLongValue(Minimum);
    Form->LenMaximumEdit().SetLongValue(Maximum);
    Form->LenNullLong1Edit().SetLongValue(NullLong1);
    Form->LenNullLong2Edit().SetLongValue(NullLong2);
    Form->LenLink1Edit().SetLongValue(Link1);
    Form->LenLink2Edit().SetLongValue(Link2);
    Form->LenHashEdit().SetHash(Hash);
}

void CQBNLenRecord::Write(CBinFile& file) const {
    WriteFields<LengthFields>(*this, file);
}
