#include "CQBNLocRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "QuestForm.h"
#include "RecordLayouts.h"

std::string CQBNLocRecord::ListText() const {
    return NumberedLine("Location #", Index);
}

void CQBNLocRecord::Read(CBinFile& file) {
    ReadFields<LocationFields>(*this, file);
    if (General > 2)
        throw EQBNUnexpected("Unknown General field in Location Record: " +
                             std::to_string(General));
    if (NullShort != 0)
        throw EQBNUnexpected("Null Short not null in Location Record: " +
                             std::to_string(NullShort));
    if (NullLong != 0)
        throw EQBNUnexpected("Null Bytes not null in Location Record: " + SignedDecimal(NullLong));
}

void CQBNLocRecord::GetFromForm() {
    Index = Form->LocIndexEdit().GetCharValue();
    NullShort = Form->LocNullShortEdit().GetShortValue();
    General = Form->LocGeneralEdit().CurrentValue();
    Secondary = Form->LocSecondaryEdit().GetShortValue();
    Type = Form->LocTypeEdit().GetShortValue();
    Unknown = Form->LocUnknownEdit().GetShortValue();
    Garbage = Form->LocGarbageEdit().GetShortValue();
    Hash = Form->LocHashEdit().GetHash();
    NullLong = Form->LocNullLongEdit().GetLongValue();
    MsgID1 = Form->LocMsgID1Edit().GetShortValue();
    MsgID2 = Form->LocMsgID2Edit().GetShortValue();
}

void CQBNLocRecord::PutToForm() {
    Form->LocIndexEdit().SetCharValue(Index);
    Form->LocNullShortEdit().SetShortValue(NullShort);
    Form->LocGeneralEdit().SelectValue(General);
    Form->LocSecondaryEdit().SetShortValue(Secondary);
    Form->LocTypeEdit().SetShortValue(Type);
    Form->LocUnknownEdit().SetShortValue(Unknown);
    Form->LocGarbageEdit().SetShortValue(Garbage);
    Form->LocHashEdit().SetHash(Hash);
    Form->LocNullLongEdit().SetLongValue(NullLong);
    Form->LocMsgID1Edit().SetShortValue(MsgID1);
    Form->LocMsgID2Edit().SetShortValue(MsgID2);
}

void CQBNLocRecord::Write(CBinFile& file) const {
    WriteFields<LocationFields>(*this, file);
}
