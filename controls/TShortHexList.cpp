/*
 * Gives the base CurrentValue, which raises instead of returning, and a SelectValue that ignores
 * its code.
 */
#include "TShortHexList.h"

TShortHexList::TShortHexList(QWidget* owner) : TLinkedHexList(owner, "TShortHexList") {}

std::uint16_t TShortHexList::CurrentValue() {
    VirtualCurrentValueCalled();
}

void TShortHexList::SelectValue(std::uint16_t) {}
