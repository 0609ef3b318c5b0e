#include "CQBNFlagRecord.h"

#include "CBinFile.h"
#include "QBNText.h"
#include "QuestForm.h"
#include "RecordLayouts.h"

std::string CQBNFlagRecord::ListText() const {
    return NumberedLine("Flag #", Index);
}

void CQBNFlagRecord::Read(CBinFile& file) {
    ReadFields<FlagFields>(*this, file);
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
    WriteFields<FlagFields>(*this, file);
}
