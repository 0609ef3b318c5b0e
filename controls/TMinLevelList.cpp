/*
 * Supplies the nine entries "0" to "8" and a width of 60 pixels to TFixedList; the placing
 * constructor delegates to the plain one, then calls PlaceAsPart.
 */
#include "TMinLevelList.h"

namespace {

QStringList Entries() {
    return {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
        QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
        QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
    };
}

} // namespace

TMinLevelList::TMinLevelList(QWidget* owner)
    : TFixedList(owner, Entries(), QStringLiteral("0"), 60) {}

TMinLevelList::TMinLevelList(QWidget* parent, int top, int left, TNotifyEvent onChange)
    : TMinLevelList() {
    PlaceAsPart(60, parent, top, left, std::move(onChange));
}
