/*
 * Reads and writes a sub-record through one shared field list, without checks.
 */
#include "CQBNSubRecord.h"

#include "RecordLayouts.h"

void CQBNSubRecord::Read(CBinFile& file) {
    ReadFields<SubRecordFields>(*this, file);
}

void CQBNSubRecord::Write(CBinFile& file) const {
    WriteFields<SubRecordFields>(*this, file);
}
