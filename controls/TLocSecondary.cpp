/*
 * Shows a location's secondary kind, with the last entry holding any code the first two do not
 * name.
 */
#include "TLocSecondary.h"

TLocSecondary::TLocSecondary(QWidget* owner) : TShortHexList(owner) {
    TLocSecondary::SetInitialText();
}

void TLocSecondary::FillEntries() {
    SetEntries(
        {QStringLiteral("Town Building"), QStringLiteral("Dungeon"), QStringLiteral("<Specific>")});
}

void TLocSecondary::SetInitialText() {
    setPlaceholderText(QStringLiteral("<Not Initialized>"));
}

std::uint16_t TLocSecondary::CurrentValue() {
    return CodeAt(Values, ItemIndex(), "Loc/Secondary");
}

void TLocSecondary::SelectValue(std::uint16_t value) {
    FillIfNeeded();
    // Code 0x0005 goes into Values[2] and selects entry 2.
    SetItemIndex(EntryOf(Values, value));
}
