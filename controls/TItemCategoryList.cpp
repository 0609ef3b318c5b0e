/*
 * Maps item category codes to list positions, with one catch-all entry for codes beyond the named
 * ones. SelectValue stores such a code in OtherValue, and CurrentValue returns it from there, so
 * an unnamed code survives the round trip.
 */
#include "TItemCategoryList.h"

TItemCategoryList::TItemCategoryList(QWidget* owner) : TShortHexList(owner) {
    TItemCategoryList::SetInitialText();
}

void TItemCategoryList::FillEntries() {
    // The position is the code, so inserting, removing or sorting entries changes what is written;
    // LastNamed and CatchAll must follow the table. Repeated labels are separate codes: "Clothes"
    // is both 6 and 12.
    SetEntries({
        QStringLiteral("0\tDrugs"),
        QStringLiteral("Containers (Jar, sack, chest)"),
        QStringLiteral("Armors"),
        QStringLiteral("Weapons"),
        QStringLiteral("Random Magic Item"),
        QStringLiteral("Artifacts"),
        QStringLiteral("Clothes"),
        QStringLiteral("Random Book"),
        QStringLiteral("<Crash>"),
        QStringLiteral("Oil, candle, Parchment..."),
        QStringLiteral("eligious Items"),
        QStringLiteral("Random Map"),
        QStringLiteral("Clothes"),
        QStringLiteral("Random Painting"),
        QStringLiteral("GemStones"),
        QStringLiteral("Plant Ingredients"),
        QStringLiteral("Plant Ingredients"),
        QStringLiteral("Creature Ingredients"),
        QStringLiteral("Creature Ingredients"),
        QStringLiteral("Creature Ingredients"),
        QStringLiteral("Misc. Ingredients"),
        QStringLiteral("Mineral Ingredients"),
        QStringLiteral("Mineral Ingredients"),
        QStringLiteral("Transportation"),
        QStringLiteral("Deeds to Homes"),
        QStringLiteral("Jewelry"),
        QStringLiteral("Quests Items"),
        QStringLiteral("Mics. PC Items"),
        QStringLiteral("Gold (worth 0)"),
        QStringLiteral("<Unknown>"),
    });
}

void TItemCategoryList::SetInitialText() {
    setPlaceholderText(QStringLiteral("<Not Initialized>"));
}

std::uint16_t TItemCategoryList::CurrentValue() {
    int index = ItemIndex();
    if (index < 0)
        throw ENotInitialized("Item/Category: No Item Selected.");
    if (index <= LastNamed)
        return static_cast<std::uint16_t>(index);
    // OtherValue starts at 0, so picking this entry before any unnamed code was selected yields 0.
    if (index == CatchAll)
        return OtherValue;
    throw Exception("Item/Category: Index out of range.");
}

void TItemCategoryList::SelectValue(std::uint16_t value) {
    FillIfNeeded();
    if (value <= LastNamed) {
        SetItemIndex(value);
        return;
    }
    // For example, 300 is above 28: it is stored here, entry 29 is selected, and CurrentValue then
    // returns 300.
    OtherValue = value;
    SetItemIndex(CatchAll);
}
