/*
 * Lists two letters and ten digits as first-character codes. The digit entries share one label and
 * differ only in that character, so Value tells "3: Main Quest" from "4: Main Quest".
 */
#include "TGivenList.h"

namespace {

QStringList Entries() {
    return {
        QStringLiteral("Y: In Person"),  QStringLiteral("L: By Letter"),
        QStringLiteral("0: Main Quest"), QStringLiteral("1: Main Quest"),
        QStringLiteral("2: Main Quest"), QStringLiteral("3: Main Quest"),
        QStringLiteral("4: Main Quest"), QStringLiteral("5: Main Quest"),
        QStringLiteral("6: Main Quest"), QStringLiteral("7: Main Quest"),
        QStringLiteral("8: Main Quest"), QStringLiteral("9: Main Quest"),
    };
}

} // namespace

TGivenList::TGivenList(QWidget* owner)
    : TFixedList(owner, Entries(), QStringLiteral("Y: In Person"), 100) {}

TGivenList::TGivenList(QWidget* parent, int top, int left, TNotifyEvent onChange) : TGivenList() {
    // Replaces the width of 100 set by the delegated constructor.
    PlaceAsPart(130, parent, top, left, std::move(onChange));
}
