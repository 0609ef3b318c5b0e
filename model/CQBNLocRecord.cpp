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
    Index = Form->LocPage().LocIndexEdit().GetCharValue();
    NullShort = Form->LocPage().LocNullShortEdit().GetShortValue();
    General = Form->LocPage().LocGeneralEdit().CurrentValue();
    Secondary = Form->LocPage().LocSecondaryEdit().GetShortValue();
    Type = Form->LocPage().LocTypeEdit().GetShortValue();
    Unknown = Form->LocPage().LocUnknownEdit().GetShortValue();
    Garbage = Form->LocPage().LocGarbageEdit().GetShortValue();
    Hash = Form->LocPage().LocHashEdit().GetHash();
    NullLong = Form->LocPage().LocNullLongEdit().GetLongValue();
    MsgID1 = Form->LocPage().LocMsgID1Edit().GetShortValue();
    MsgID2 = Form->LocPage().LocMsgID2Edit().GetShortValue();
}

void CQBNLocRecord::PutToForm() {
    Form->LocPage().LocIndexEdit().SetCharValue(Index);
    Form->LocPage().LocNullShortEdit().SetShortValue(NullShort);
    Form->LocPage().LocGeneralEdit().SelectValue(General);
    Form->LocPage().LocSecondaryEdit().SetShortValue(Secondary);
    Form->LocPage().LocTypeEdit().SetShortValue(Type);
    Form->LocPage().LocUnknownEdit().SetShortValue(Unknown);
    Form->LocPage().LocGarbageEdit().SetShortValue(Garbage);
    Form->LocPage().LocHashEdit().SetHash(Hash);
    Form->LocPage().LocNullLongEdit().SetLongValue(NullLong);
    Form->LocPage().LocMsgID1Edit().SetShortValue(MsgID1);
    Form->LocPage().LocMsgID2Edit().SetShortValue(MsgID2);
}

void CQBNLocRecord::Write(CBinFile& file) const {
    WriteFields<LocationFields>(*this, file);
}
