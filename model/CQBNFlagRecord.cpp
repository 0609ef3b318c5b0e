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
    Index = Form->FlagPage().FlagIndexEdit().GetShortValue();
    IsGlobal = Form->FlagPage().FlagIsGlobalEdit().GetCharValue();
    GlobalRef = Form->FlagPage().FlagGlobalRefEdit().GetCharValue();
    Hash = Form->FlagPage().FlagHashEdit().GetHash();
}

void CQBNFlagRecord::PutToForm() {
    Form->FlagPage().FlagIndexEdit().SetShortValue(Index);
    Form->FlagPage().FlagIsGlobalEdit().SetCharValue(IsGlobal);
    Form->FlagPage().FlagGlobalRefEdit().SetCharValue(GlobalRef);
    Form->FlagPage().FlagHashEdit().SetHash(Hash);
}

void CQBNFlagRecord::Write(CBinFile& file) const {
    WriteFields<FlagFields>(*this, file);
}
