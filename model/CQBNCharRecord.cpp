#include "CQBNCharRecord.h"

#include "CBinFile.h"
#include "QBNExceptions.h"
#include "QBNText.h"
#include "QuestForm.h"
#include "RecordLayouts.h"

std::string CQBNCharRecord::ListText() const {
    return NumberedLine("NPC #", Index);
}

void CQBNCharRecord::Read(CBinFile& file) {
    ReadFields<NPCFields>(*this, file);
    if (NullBytes != 0)
        throw EQBNUnexpected("Null Bytes not null in Char. Record: " + SignedDecimal(NullBytes));
}

void CQBNCharRecord::GetFromForm() {
    Index = Form->NPCPage().NPCIndexEdit().GetShortValue();
    Gender = Form->NPCPage().NPCGenderEdit().CurrentValue();
    Face = Form->NPCPage().NPCFaceEdit().GetCharValue();
    Unknown = Form->NPCPage().NPCUnknownEdit().GetShortValue();
    Group = Form->NPCPage().NPCGroupEdit().GetShortValue();
    Hash = Form->NPCPage().NPCHashEdit().GetHash();
    NullBytes = Form->NPCPage().NPCNullBytesEdit().GetLongValue();
    MsgID1 = Form->NPCPage().NPCMsgID1Edit().GetShortValue();
    MsgID2 = Form->NPCPage().NPCMsgID2Edit().GetShortValue();
}

void CQBNCharRecord::PutToForm() {
    Form->NPCPage().NPCIndexEdit().SetShortValue(Index);
    Form->NPCPage().NPCGenderEdit().SelectValue(Gender);
    Form->NPCPage().NPCFaceEdit().SetCharValue(Face);
    Form->NPCPage().NPCUnknownEdit().SetShortValue(Unknown);
    Form->NPCPage().NPCGroupEdit().SetShortValue(Group);
    Form->NPCPage().NPCHashEdit().SetHash(Hash);
    Form->NPCPage().NPCNullBytesEdit().SetLongValue(NullBytes);
    Form->NPCPage().NPCMsgID1Edit().SetShortValue(MsgID1);
    Form->NPCPage().NPCMsgID2Edit().SetShortValue(MsgID2);
}

void CQBNCharRecord::Write(CBinFile& file) const {
    WriteFields<NPCFields>(*this, file);
}
