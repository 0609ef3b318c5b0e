/*
 * Carries a Length between file, form and memory; reading and writing name the same LengthFields,
 * so both follow one layout.
 */
#include "CQBNLenRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "RecordForm.h"

std::string CQBNLenRecord::ListText() const {
    return NumberedLine(ListPrefix, Index);
}

void CQBNLenRecord::Read(CBinFile& file) {
    ReadFields<LengthFields>(*this, file);
    // With both values non-zero, only this one is reported, since the throw ends Read before the
    // second test.
    if (NullLong1 != 0)
        throw EQBNUnexpected("Null long 1 in LenRecord not null: " + SignedDecimal(NullLong1));
    if (NullLong2 != 0)
        throw EQBNUnexpected("Null long 2 in LenRecord not null: " + SignedDecimal(NullLong2));
}

void CQBNLenRecord::GetFromForm() {
    FieldsFromForm(*this, *Form);
}

void CQBNLenRecord::PutToForm() {
    FieldsToForm(*this, *Form);
}

void CQBNLenRecord::Write(CBinFile& file) const {
    WriteFields<LengthFields>(*this, file);
}
