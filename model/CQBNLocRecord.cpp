/*
 * Carries a Location between file, form and memory through shared helpers, and refuses values read
 * from a file that break its three rules.
 */
#include "CQBNLocRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "RecordForm.h"

std::string CQBNLocRecord::ListText() const {
    return NumberedLine(ListPrefix, Index);
}

void CQBNLocRecord::Read(CBinFile& file) {
    ReadFields<LocationFields>(*this, file);
    // General is unsigned, so one upper bound is enough: 0, 1 and 2 pass, 3 throws.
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
    FieldsFromForm(*this, *Form);
}

void CQBNLocRecord::PutToForm() {
    FieldsToForm(*this, *Form);
}

// The tests in Read are not repeated here, so the fields go out as they stand.
void CQBNLocRecord::Write(CBinFile& file) const {
    WriteFields<LocationFields>(*this, file);
}
