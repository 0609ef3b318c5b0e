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
    Index = Form->LenPage().LenIndexEdit().GetShortValue();
    Unknown1 = Form->LenPage().LenUnknown1Edit().GetCharValue();
    Unknown2 = Form->LenPage().LenUnknown2Edit().GetCharValue();
    Type = Form->LenPage().LenTypeEdit().GetCharValue();
    Minimum = Form->LenPage().LenMinimumEdit().GetLongValue();
    Maximum = Form->LenPage().LenMaximumEdit().GetLongValue();
    NullLong1 = Form->LenPage().LenNullLong1Edit().GetLongValue();
    NullLong2 = Form->LenPage().LenNullLong2Edit().GetLongValue();
    Link1 = Form->LenPage().LenLink1Edit().GetLongValue();
    Link2 = Form->LenPage().LenLink2Edit().GetLongValue();
    Hash = Form->LenPage().LenHashEdit().GetHash();
}

void CQBNLenRecord::PutToForm() {
    Form->LenPage().LenIndexEdit().SetShortValue(Index);
    Form->LenPage().LenUnknown1Edit().SetCharValue(Unknown1);
    Form->LenPage().LenUnknown2Edit().SetCharValue(Unknown2);
    Form->LenPage().LenTypeEdit().SetCharValue(Type);
    Form->LenPage().LenMinimumEdit().SetLongValue(Minimum);
    Form->LenPage().LenMaximumEdit().SetLongValue(Maximum);
    Form->LenPage().LenNullLong1Edit().SetLongValue(NullLong1);
    Form->LenPage().LenNullLong2Edit().SetLongValue(NullLong2);
    Form->LenPage().LenLink1Edit().SetLongValue(Link1);
    Form->LenPage().LenLink2Edit().SetLongValue(Link2);
    Form->LenPage().LenHashEdit().SetHash(Hash);
}

void CQBNLenRecord::Write(CBinFile& file) const {
    WriteFields<LengthFields>(*this, file);
}
