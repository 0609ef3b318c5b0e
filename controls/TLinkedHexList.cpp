/*
 * Keeps a list and a hex edit in step in both directions, with the width-specific work left to
 * virtual methods.
 */
#include "TLinkedHexList.h"

#include "MessageBox.h"

TLinkedHexList::TLinkedHexList(QWidget* owner, const char* className)
    : TDropDownBox(owner), FClassName(className) {}

void TLinkedHexList::SetLinkedEdit(TLongHexEdit* edit) {
    // Without this the list would go on following the old edit as well.
    disconnect(FFollowing);
    FLinkedEdit = edit;
    if (edit)
        FFollowing = connect(edit, &TMaskEdit::OnChange, this, &TLinkedHexList::UpdateFromHex);
}

void TLinkedHexList::UpdateFromHex(QObject*) {
    if (!FLinkedEdit)
        throw Exception(std::string(FClassName) + "::UpdateFromHex: NULL linked edit.");
    std::uint32_t value;
    try {
        value = ReadEdit(*FLinkedEdit);
    } catch (const EBadMaskType&) {
        return; // still being typed, or an edit of another width
    }
    bool differs;
    try {
        differs = SelectedCode() != value;
    } catch (const ENotInitialized&) {
        // Nothing is selected yet, so any complete value must select its entry.
        differs = true;
    }
    if (differs)
        SelectCode(value);
}

void TLinkedHexList::Change() {
    if (!FLinkedEdit)
        throw Exception(std::string(FClassName) + "::Change: NULL linked edit.");
    TLongHexEdit* edit = FLinkedEdit;
    // The edit's OnChange leads back into UpdateFromHex, which finds the selected code equal to
    // the edit's value and stops, so the two do not loop.
    WriteEdit(*edit, SelectedCode());
    emit edit->OnModified(edit);
}

void TLinkedHexList::VirtualCurrentValueCalled() const {
    ShowMessageBox("Virtual CurrentValue () called.", FClassName, TMsgIcon::None, TMsgButtons::OK);
    throw ENotInitialized();
}
