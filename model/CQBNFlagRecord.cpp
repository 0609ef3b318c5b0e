#include "CQBNFlagRecord.h"

#include "CBinFile.h"
#include "QBNText.h"
#include "QuestForm.h"

std::string CQBNFlagRecord::ListText() const {
    return NumberedLine("Flag #", Index);
}

void CQBNFlagRecord::Read(CBinFile& file) {
    Index = file.ReadShort();
    IsGlobal = file.ReadByte();
    GlobalRef = file.ReadByte();
    Hash = file.ReadLong();
}

void CQBNFlagRecord::GetFromForm() {
    Index = Form->FlagIndexEdit().GetShortValue();
    IsGlobal = Form->FlagIsGlobalEdit().GetCharValue();
    GlobalRef = Form->FlagGlobalRefEdit().GetCharValue();
    Hash = Form->FlagHashEdit().GetHash();
}

void CQBNFlagRecord::PutToForm() {
    Form->FlagIndexEdit().SetShortValue(Index);
    Form->FlagIsGlobalEdit().SetCharValue(IsGlobal);
    Form->FlagGlobalRefEdit().SetCharValue(GlobalRef);
    Form->FlagHashEdit().SetHash(Hash);
}

void CQBNFlagRecord::Write(CBinFile& file) const {
    file.WriteShort(Index);
    file.WriteByte(IsGlobal);
    file.WriteByte(GlobalRef);
    file.WriteLong(Hash);
}
