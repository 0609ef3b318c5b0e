/*
 * Carries a Code between file, form and memory. The form paths handle the sub-records in a
 * callback that first checks SubCount, because that count bounds the loop over the fixed array.
 */
#include "CQBNMsgRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "RecordForm.h"

#include <cstdio>

// Shows the type in hex and as a signed decimal: 26 gives "Type 0x1A / 26", and 0xFFFFFFFF ends in
// -1.
std::string CQBNMsgRecord::ListText() const {
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%02lX / ", static_cast<unsigned long>(RecordType));
    return "Type " + std::string(hex) + std::to_string(static_cast<std::int32_t>(RecordType));
}

void CQBNMsgRecord::Read(CBinFile& file) {
    ReadFields<CodeFields>(*this, file);
}

void CQBNMsgRecord::CheckSubCount() const {
    if (SubCount < 1 || SubCount > MaxSubRecords)
        throw EQBNUnexpected("Unknown Sub Record count : " + std::to_string(SubCount));
}

void CQBNMsgRecord::GetFromForm() {
    // The count is checked once taken, before any sub-record is.
    FieldsFromForm(*this, *Form, [this] {
        CheckSubCount();
        // Editors count from 1 and the array from 0: with SubCount 3, editors 3, 2, 1 fill entries
        // 2, 1, 0.
        for (int k = SubCount; k >= 1; --k) {
            ISubRecordEditor& editor = Form->SubRecordEditor(k);
            CQBNSubRecord& sub = SubRecords[k - 1];
            sub.Not = editor.GetByte0Value();
            sub.SectNumber = editor.GetSectNumber();
            sub.SectIndex = editor.GetSectIndex();
            // Derived from the number just taken, so the two agree: 0x0305 gives 3. Extra is not
            // touched and keeps its value.
            sub.SectKind = SectKindOf(sub.SectNumber);
        }
    });
}

void CQBNMsgRecord::PutToForm() {
    // Setting the type makes the page preset the sub-record editors; the
    // record's own values overwrite those presets.
    FieldsToForm(*this, *Form, [this] {
        CheckSubCount();
        for (int k = SubCount; k >= 1; --k) {
            ISubRecordEditor& editor = Form->SubRecordEditor(k);
            const CQBNSubRecord& sub = SubRecords[k - 1];
            editor.SetByte0Value(sub.Not);
            editor.SetSectNumber(sub.SectNumber);
            editor.SetSectIndex(sub.SectIndex);
        }
    });
}

void CQBNMsgRecord::Write(CBinFile& file) const {
    WriteFields<CodeFields>(*this, file);
}
