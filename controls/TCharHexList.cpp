/*
 * Gives the base bodies: reading a value fails loudly, selecting is ignored.
 */
#include "TCharHexList.h"

TCharHexList::TCharHexList(QWidget* owner) : TLinkedHexList(owner, "TCharHexList") {}

std::uint8_t TCharHexList::CurrentValue() {
    VirtualCurrentValueCalled();
}

void TCharHexList::SelectValue(std::uint8_t) {}
