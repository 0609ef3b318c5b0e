/*
 * Pairs guild and group names with one-character codes that Value returns and KeyPress searches
 * for. The table feeds TFixedList, which adds it on first need; the second constructor builds an
 * ownerless list and then lets PlaceAsPart put it on its parent.
 */
#include "TGuildTypeList.h"

namespace {

QStringList Entries() {
    // Each first character occurs once, so a key selects at most one entry: 'k' picks "K: Merchant
    // Quests", not the J entry with the same label. Keep letters upper-case, as KeyPress
    // upper-cases what it looks for. Typing '9' matches nothing and leaves the selection alone.
    return {
        QStringLiteral("_: Starting Quest"),
        QStringLiteral("$: Vampire"),
        QStringLiteral("0: School of Julianos"),
        QStringLiteral("1: Meridia"),
        QStringLiteral("2: Molag Bal"),
        QStringLiteral("3: Namira"),
        QStringLiteral("4: Nocturnal"),
        QStringLiteral("5: Peryite"),
        QStringLiteral("6: Sheogorath"),
        QStringLiteral("7: Sanguine"),
        QStringLiteral("8: Malacath"),
        QStringLiteral("A: Commoners"),
        QStringLiteral("B: Knightly Order"),
        QStringLiteral("C: Temple Quest"),
        QStringLiteral("D: Akatosh Chantry"),
        QStringLiteral("E: Temple of Arkay"),
        QStringLiteral("F: House of Dibella"),
        QStringLiteral("G: Kynaran Order"),
        QStringLiteral("H: Benevolence of Mara"),
        QStringLiteral("I: Temple of Stendarr"),
        QStringLiteral("J: Merchant Quests"),
        QStringLiteral("K: Merchant Quests"),
        QStringLiteral("L: Dark Brotherhood"),
        QStringLiteral("M: Figther Guild"),
        QStringLiteral("N: Mage Guild"),
        QStringLiteral("O: Thieve's Guild"),
        QStringLiteral("P: Vampire Quests"),
        QStringLiteral("Q: Coven Quests"),
        QStringLiteral("R: Royalty Quests"),
        QStringLiteral("S: Main Quests"),
        QStringLiteral("T: Lady Azura"),
        QStringLiteral("U: Prince Boethiah's Quest"),
        QStringLiteral("V: Clavicus Vil's Quest"),
        QStringLiteral("W: Hermaeus Mora's Quest"),
        QStringLiteral("X: Hircine's Quest"),
        QStringLiteral("Y: Mehrune Dagon's Quest"),
        QStringLiteral("Z: Mephala's Quest"),
    };
}

} // namespace

// Until a pick, Value returns 'A' although ItemIndex is -1.
TGuildTypeList::TGuildTypeList(QWidget* owner)
    : TFixedList(owner, Entries(), QStringLiteral("A: Commoners"), 200) {}

TGuildTypeList::TGuildTypeList(QWidget* parent, int top, int left, TNotifyEvent onChange)
    : TGuildTypeList() {
    PlaceAsPart(200, parent, top, left, std::move(onChange));
}
