/*
 * Gives TCodedList two parallel lists, the labels to show and the 16-bit codes they stand for. The
 * labels are written out while the codes are computed, and nothing here checks one against the
 * other, so a change to either list has to be matched in the other.
 */
#include "TMobType.h"

namespace {

// 59 labels: 41 monsters numbered 00 to 40 without a gap, then 18 classes numbered 128 to 145. The
// number in a label is plain text; its place in the list is what lines it up with its code.
QStringList Entries() {
    return {
        QStringLiteral("00, Giant Rat"),
        QStringLiteral("01, Imp?"),
        QStringLiteral("02, Spriggan"),
        QStringLiteral("03, Giant Rat"),
        QStringLiteral("04, Grizzley Bear"),
        QStringLiteral("05, Sabretooth Tiger"),
        QStringLiteral("06, Giant Spider"),
        QStringLiteral("07, Orc"),
        QStringLiteral("08, Centaur?"),
        QStringLiteral("09, Werewolf"),
        QStringLiteral("10, Nymph"),
        QStringLiteral("11, Giant Eel"),
        QStringLiteral("12, Orc Sergeant"),
        QStringLiteral("13, Harpy"),
        QStringLiteral("14, Wereboar"),
        QStringLiteral("15, Skeletal Warrior"),
        QStringLiteral("16, Giant"),
        QStringLiteral("17, Zombie"),
        QStringLiteral("18, Ghost"),
        QStringLiteral("19, Mummy"),
        QStringLiteral("20, Giant Scorpion"),
        QStringLiteral("21, Orc Shaman"),
        QStringLiteral("22, Unknown?"),
        QStringLiteral("23, Wraith"),
        QStringLiteral("24, Orc Warlord"),
        QStringLiteral("25, Frost Daedra"),
        QStringLiteral("26, Fire Daedra"),
        QStringLiteral("27, Lesser Daedra"),
        QStringLiteral("28, Vampire"),
        QStringLiteral("29, Daedra Seducer"),
        QStringLiteral("30, Ancient Vampire"),
        QStringLiteral("31, Daedra Lord"),
        QStringLiteral("32, Lich"),
        QStringLiteral("33, Ancient Lich"),
        QStringLiteral("34, Lamia"),
        QStringLiteral("35, Fire Atronach"),
        QStringLiteral("36, Iron Atronach"),
        QStringLiteral("37, Flesh Atronach"),
        QStringLiteral("38, Ice Atronach"),
        QStringLiteral("39, Dreugh?"),
        QStringLiteral("40, Dragonling"),
        QStringLiteral("128, Mage"),
        QStringLiteral("129, SpellSword"),
        QStringLiteral("130, BattleMage"),
        QStringLiteral("131, Sorceror"),
        QStringLiteral("132, Healer"),
        QStringLiteral("133, NightBlade"),
        QStringLiteral("134, Bard"),
        QStringLiteral("135, Burglar"),
        QStringLiteral("136, Rogue"),
        QStringLiteral("137, Acrobat"),
        QStringLiteral("138, Thief"),
        QStringLiteral("139, Assasin"),
        QStringLiteral("140, Monk"),
        QStringLiteral("141, Archer"),
        QStringLiteral("142, Ranger"),
        QStringLiteral("143, Barbarian"),
        QStringLiteral("144, Warrior"),
        QStringLiteral("145, Knight"),
    };
}

std::vector<std::uint16_t> Codes() {
    // Monsters 0-40, then the classes from 128 on.
    std::vector<std::uint16_t> codes;
    // One code for each label, in label order. Up to 40 the code is the index itself; after that
    // 87 is added to jump the gap, so index 41 gives 128 (Mage) and index 58 gives 145 (Knight).
    // The cast is there because k + 87 is computed as an int.
    for (std::uint16_t k = 0; k <= 58; ++k)
        codes.push_back(k <= 40 ? k : static_cast<std::uint16_t>(k + 87));
    return codes;
}

} // namespace

TMobType::TMobType(QWidget* owner) : TCodedList(owner, Entries(), 180, Codes(), "Mob/Type") {}
