/*
 * Hands TFixedList four entries, with distinct first characters A, B, C and 0; the placing
 * constructor delegates to the plain one, then calls PlaceAsPart.
 */
#include "TPCStatusList.h"

namespace {

QStringList Entries() {
    return {
        QStringLiteral("A: Joining Guild"),
        QStringLiteral("B: Member Only"),
        QStringLiteral("C: Non-Member"),
        QStringLiteral("0: Main Quest"),
    };
}

} // namespace

TPCStatusList::TPCStatusList(QWidget* owner)
    : TFixedList(owner, Entries(), QStringLiteral("A: Joining Guild"), 130) {}

TPCStatusList::TPCStatusList(QWidget* parent, int top, int left, TNotifyEvent onChange)
    : TPCStatusList() {
    PlaceAsPart(130, parent, top, left, std::move(onChange));
}
