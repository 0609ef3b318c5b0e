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
    Index = Form->NPCIndexEdit().GetShortValue();
    Gender = Form->NPCGenderEdit().CurrentValue();
    Face = Form->NPCFaceEdit().GetCharValue();
    Unknown = Form->NPCUnknownEdit().GetShortValue();
    Group = Form->NPCGroupEdit().GetShortValue();
    Hash = Form->NPCHashEdit().GetHash();
    NullBytes = Form->NPCNullBytesEdit().GetLongValue();
    MsgID1 = Form->NPCMsgID1Edit().GetShortValue();
    MsgID2 = Form->NPCMsgID2Edit().GetShortValue();
}

void CQBNCharRecord::PutToForm() {
    Form->NPCIndexEdit().SetShortValue(Index);
    Form->NPCGenderEdit().SelectValue(Gender);
    Form->NPCFaceEdit().SetCharValue(Face);
    Form->NPCUnknownEdit().SetShortValue(Unknown);
    Form->NPCGroupEdit().SetShortValue(Group);
    Form->NPCHashEdit().SetHash(Hash);
    Form->NPCNullBytesEdit().SetLongValue(NullBytes);
    Form->NPCMsgID1Edit().SetShortValue(MsgID1);
    Form->NPCMsgID2Edit().SetShortValue(MsgID2);
}

void CQBNCharRecord::Write(CBinFile& file) const {
    WriteFields<NPCFields>(*this, file);
}
