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
    if (!target || !target->TitlePanel || !target->ListBox || !target->PageChanged ||
        !target->ModifiedFlag) {
        ShowMessageBox("Unknown Section Type : " + std::to_string(section), Caption,
                       TMsgIcon::None);
        return;
    }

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
    case seSelect:
        target->SelectRecord();
        break;
    default:
        ShowMessageBox("Unknown Event", Caption, TMsgIcon::None);
        break;
    }
}
