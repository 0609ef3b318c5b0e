/*
 * Offers "0", "1" and "X" as one-character codes; until a pick, Value already returns '0' from the
 * placeholder.
 */
#include "TFifthCharList.h"

namespace {

QStringList Entries() {
    return {
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("X"),
    };
}

} // namespace

TFifthCharList::TFifthCharList(QWidget* owner)
    : TFixedList(owner, Entries(), QStringLiteral("0"), 60) {}

TFifthCharList::TFifthCharList(QWidget* parent, int top, int left, TNotifyEvent onChange)
    : TFifthCharList() {
    PlaceAsPart(60, parent, top, left, std::move(onChange));
}
