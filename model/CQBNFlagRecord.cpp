/*
 * Copies a record to and from file and form; reading and writing share the FlagFields layout, and
 * the form methods need a non-null Form.
 */
#include "CQBNFlagRecord.h"

#include "CBinFile.h"
#include "QBNText.h"
#include "RecordForm.h"

std::string CQBNFlagRecord::ListText() const {
    return NumberedLine(ListPrefix, Index);
}

void CQBNFlagRecord::Read(CBinFile& file) {
    ReadFields<FlagFields>(*this, file);
}

void CQBNFlagRecord::GetFromForm() {
    FieldsFromForm(*this, *Form);
}

void CQBNFlagRecord::PutToForm() {
    FieldsToForm(*this, *Form);
}

void CQBNFlagRecord::Write(CBinFile& file) const {
    WriteFields<FlagFields>(*this, file);
}
