#include "QBNEventDispatcher.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "MessageBox.h"

namespace {
const char* const Caption = "QBN::EventDispatcher";
} // namespace

void QBN::EventDispatcher(CQBNFile& file, std::int8_t section, std::int8_t event) {
    CQBNBaseSection* target = nullptr;
    try {
        target = file.Section(static_cast<std::uint32_t>(section));
    } catch (const Exception&) {
    }
    // A section without a page has nothing to show its records in; treated
    // like one the file does not have rather than reaching null controls.
    if (!target || !target->Page()) {
        ShowMessageBox("Unknown Section Type : " + std::to_string(section), Caption,
                       TMsgIcon::None);
        return;
    }

    if (event < seEnter || event > seSelect) {
        ShowMessageBox("Unknown Event", Caption, TMsgIcon::None);
        return;
    }
    // One operation of the quest: its listeners hear it start and end, also
    // when the section operation raises.
    TOperationScope operation(file.Changes(),
                              {TQuestOperation::TKind::PageEvent, section, event, {}});
    switch (event) {
    case seEnter:
        target->EnterPage();
        break;
    case seExit:
        target->ExitPage();
        break;
    case seDelete:
        target->DeleteRecord();
        break;
    case seInsert:
        target->InsertRecord();
        break;
    case seOK:
        target->CommitRecord();
        break;
    case seCancel:
        target->CancelEdit();
        break;
    default:
        target->SelectRecord();
        break;
    }
    operation.Done();
}
