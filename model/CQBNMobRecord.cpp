/*
 * Carries a Mob between file, form and memory through shared helpers; its value rules are applied
 * on reading from a file, after the fields are stored.
 */
#include "CQBNMobRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "RecordForm.h"

std::string CQBNMobRecord::ListText() const {
    return NumberedLine(ListPrefix, Index);
}

void CQBNMobRecord::Read(CBinFile& file) {
    ReadFields<MobFields>(*this, file);
    // The first broken rule ends Read, so a record that breaks several reports just this one.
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
    FieldsFromForm(*this, *Form);
}

void CQBNMobRecord::PutToForm() {
    FieldsToForm(*this, *Form);
}

// Applies none of the rules in Read to the values it writes.
void CQBNMobRecord::Write(CBinFile& file) const {
    WriteFields<MobFields>(*this, file);
}
