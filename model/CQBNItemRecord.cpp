/*
 * Passes an Item between file, form and memory through shared field helpers, adding only the zero
 * rule for NullBytes.
 */
#include "CQBNItemRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "RecordForm.h"

std::string CQBNItemRecord::ListText() const {
    return NumberedLine(ListPrefix, Index);
}

void CQBNItemRecord::Read(CBinFile& file) {
    ReadFields<ItemFields>(*this, file);
    // Tested once the fields are stored, so a refused record already holds the values read.
    if (NullBytes != 0)
        throw EQBNUnexpected("Null Bytes not null in ItemRecord: " + SignedDecimal(NullBytes));
}

void CQBNItemRecord::GetFromForm() {
    FieldsFromForm(*this, *Form);
}

void CQBNItemRecord::PutToForm() {
    FieldsToForm(*this, *Form);
}

void CQBNItemRecord::Write(CBinFile& file) const {
    WriteFields<ItemFields>(*this, file);
}
