/*
 * Moves an NPC's fields between file, form and list line through shared helpers, with NPCFields
 * driving both reading and writing.
 */
#include "CQBNCharRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "RecordForm.h"

std::string CQBNCharRecord::ListText() const {
    return NumberedLine(ListPrefix, Index);
}

void CQBNCharRecord::Read(CBinFile& file) {
    ReadFields<NPCFields>(*this, file);
    // Checked after the fields are stored, so a refused record keeps what was read.
    if (NullBytes != 0)
        throw EQBNUnexpected("Null Bytes not null in Char. Record: " + SignedDecimal(NullBytes));
}

void CQBNCharRecord::GetFromForm() {
    FieldsFromForm(*this, *Form);
}

void CQBNCharRecord::PutToForm() {
    FieldsToForm(*this, *Form);
}

void CQBNCharRecord::Write(CBinFile& file) const {
    WriteFields<NPCFields>(*this, file);
}
