/*
 * Pairs four gender labels with their codes by position, so both lists must keep the same order:
 * "Random, 0xFF" is third in each.
 */
#include "TNPCGender.h"

namespace {

QStringList Entries() {
    return {
        QStringLiteral("Male, 0x00"),
        QStringLiteral("Female, 0x01"),
        QStringLiteral("Random, 0xFF"),
        QStringLiteral("Unknown, 0x8C"),
    };
}

std::vector<std::uint16_t> Codes() {
    return {0x00, 0x01, 0xFF, 0x8C};
}

} // namespace

TNPCGender::TNPCGender(QWidget* owner) : TCodedList(owner, Entries(), 140, Codes(), "NPC/Gender") {}
