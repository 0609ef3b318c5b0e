/*
 * Supplies TCodedList with three labels and their codes; Entries and Codes are matched by
 * position.
 */
#include "TLocGeneral.h"

namespace {

QStringList Entries() {
    return {
        QStringLiteral("Specific, 0x00"),
        QStringLiteral("In Town, 0x01"),
        QStringLiteral("Outside Town, 0x02"),
    };
}

std::vector<std::uint16_t> Codes() {
    return {0x00, 0x01, 0x02};
}

} // namespace

TLocGeneral::TLocGeneral(QWidget* owner)
    : TCodedList(owner, Entries(), 180, Codes(), "Loc/General") {}
