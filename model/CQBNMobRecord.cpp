#include "CQBNMobRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "QuestForm.h"
#include "RecordLayouts.h"

std::string CQBNMobRecord::ListText() const {
    return NumberedLine("Mob #", Index);
}

void CQBNMobRecord::Read(CBinFile& file) {
    ReadFields<MobFields>(*this, file);
    if (NullShort != 0)
        throw EQBNUnexpected("Null Short not null in Mob Record: " + std::to_string(NullShort));
    // 5 is not among the values the format knows.
    if (Unknown1 < 1 || Unknown1 > 6 || Unknown1 == 5)
        throw EQBNUnexpected("Unknown value for Unknown 1 in Mob Record: " +
                             std::to_string(Unknown1));
    if (NullLong != 0)
        throw EQBNUnexpected("Null Long not null in Mob Record: " + SignedDecimal(NullLong));
}

void CQBNMobRecord::GetFromForm() {
    Index = Form->MobPage().MobIndexEdit().GetCharValue();
    NullShort = Form->MobPage().MobNullShortEdit().GetShortValue();
    MobType = Form->MobPage().MobMobTypeEdit().CurrentValue();
    Unknown1 = Form->MobPage().MobUnknown1Edit().GetShortValue();
    Hash = Form->MobPage().MobHashEdit().GetHash();
    NullLong = Form->MobPage().MobNullLongEdit().GetLongValue();
}

void CQBNMobRecord::PutToForm() {
    Form->MobPage().MobIndexEdit().SetCharValue(Index);
    Form->MobPage().MobNullShortEdit().SetShortValue(NullShort);
    Form->MobPage().MobMobTypeEdit().SelectValue(MobType);
    Form->MobPage().MobUnknown1Edit().SetShortValue(Unknown1);
    Form->MobPage().MobHashEdit().SetHash(Hash);
    Form->MobPage().MobNullLongEdit().SetLongValue(NullLong);
}

void CQBNMobRecord::Write(CBinFile& file) const {
    WriteFields<MobFields>(*this, file);
}
