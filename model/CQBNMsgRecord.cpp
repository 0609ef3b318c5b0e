#include "CQBNMsgRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QuestForm.h"
#include "RecordLayouts.h"

#include <cstdio>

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
    RecordType = Form->CodePage().CodeRecordType().GetRecordType();
    SubCount = Form->CodePage().CodeSubCount().GetShortValue();
    CheckSubCount();
    for (int k = SubCount; k >= 1; --k) {
        ISubRecordEditor& editor = Form->CodePage().CodeSubRec(k);
        CQBNSubRecord& sub = SubRecords[k - 1];
        sub.Not = editor.GetByte0Value();
        sub.SectNumber = editor.GetSectNumber();
        sub.SectIndex = editor.GetSectIndex();
        sub.SectKind = SectKindOf(sub.SectNumber);
    }
    MsgID = Form->CodePage().CodeMsgIDEdit().GetShortValue();
    Unknown4 = Form->CodePage().CodeUnknown4().GetLongValue();
}

void CQBNMsgRecord::PutToForm() {
    // Setting the type makes the page preset the sub-record editors; the
    // record's own values below overwrite those presets.
    Form->CodePage().CodeRecordType().SetRecordType(RecordType);
    Form->CodePage().CodeSubCount().SetShortValue(SubCount);
    CheckSubCount();
    for (int k = SubCount; k >= 1; --k) {
        ISubRecordEditor& editor = Form->CodePage().CodeSubRec(k);
        const CQBNSubRecord& sub = SubRecords[k - 1];
        editor.SetByte0Value(sub.Not);
        editor.SetSectNumber(sub.SectNumber);
        editor.SetSectIndex(sub.SectIndex);
    }
    Form->CodePage().CodeMsgIDEdit().SetShortValue(MsgID);
    Form->CodePage().CodeUnknown4().SetLongValue(Unknown4);
}

void CQBNMsgRecord::Write(CBinFile& file) const {
    WriteFields<CodeFields>(*this, file);
}
