/*
 * Shows an item's main type by pairing entry k with Values[k]; the labels and the array must keep
 * the same order.
 */
#include "TItemMainTypeList.h"

TItemMainTypeList::TItemMainTypeList(QWidget* owner) : TCharHexList(owner) {
    TItemMainTypeList::SetInitialText();
}

void TItemMainTypeList::FillEntries() {
    SetEntries({QStringLiteral("Artifact Reward"), QStringLiteral("Item Reward"),
                QStringLiteral("Gold Reward"), QStringLiteral("<Unknown>")});
}

void TItemMainTypeList::SetInitialText() {
    setPlaceholderText(QStringLiteral("<Not Initialized>"));
}

std::uint8_t TItemMainTypeList::CurrentValue() {
    return CodeAt(Values, ItemIndex(), "Item/MainType");
}

void TItemMainTypeList::SelectValue(std::uint8_t value) {
    FillIfNeeded();
    // Code 0x07 matches nothing, so EntryOf puts it in Values[3] and returns 3.
    SetItemIndex(EntryOf(Values, value));
}
