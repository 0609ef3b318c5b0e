/*
 * Builds quest files from raw bytes and fills random ones that keep to the reading rules.
 * RandomQuest chooses the header values, shares a byte budget among the sections and takes each
 * record from RandomRecord. Nothing is laid out until TGeneratedQuest::Bytes works out counts and
 * offsets from the records held at that moment, so records can be added freely before that. The
 * random draws come from the caller's generator, and adding or moving one changes the quests that
 * a given seed yields.
 */
#include "RandomQuest.h"

#include <algorithm>

namespace {

// Writes the lowest byte first, so 0x1234 in two bytes becomes 34 12. The bytes must exist
// already, and bits beyond the width are dropped.
void Put(TBytes& bytes, std::size_t offset, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

const int RecordSizes[10] = {19, 0, 0, 20, 24, 0, 33, 14, 87, 8};
const int RecordSections[] = {1, 4, 5, 7, 8, 9, 10};

} // namespace

int RecordSize(int section) {
    return RecordSizes[section - 1];
}

TBytes TGeneratedQuest::Bytes() const {
    TBytes bytes(60, 0);
    bytes[15] = Flag;
    std::uint32_t offsets[11] = {};
    std::uint32_t position = 60;
    // With two records in section 1 and one in section 4, stored in the usual order, the offsets
    // are 60 for section 1, 60 + 2 * 19 = 98 for section 4 and 118 for section 5.
    for (int section : StoreOrder) {
        offsets[section - 1] = position;
        position += static_cast<std::uint32_t>(Records[section - 1].size()) *
                    static_cast<std::uint32_t>(RecordSize(section));
    }
    // Nothing is stored for the null sections; they point where section 7 starts.
    offsets[1] = offsets[2] = offsets[5] = offsets[6];
    offsets[10] = Flag == 1 ? position : 0;
    for (int s = 0; s < 10; ++s)
        Put(bytes, 16 + 2 * static_cast<std::size_t>(s),
            static_cast<std::uint32_t>(Records[static_cast<std::size_t>(s)].size()), 2);
    for (int s = 0; s < 11; ++s)
        Put(bytes, 36 + 2 * static_cast<std::size_t>(s), offsets[s], 2);
    Put(bytes, 58, Trailer, 2);
    // Must follow the same order as the loop that worked out the offsets, or they would point at
    // the wrong records.
    for (int section : StoreOrder)
        for (const TBytes& record : Records[static_cast<std::size_t>(section - 1)])
            bytes.insert(bytes.end(), record.begin(), record.end());
    if (Flag == 1)
        bytes.insert(bytes.end(), SymbolTable.begin(), SymbolTable.end());
    return bytes;
}

// An order that only moves a null section counts as not canonical too, although it stores the same
// bytes.
bool TGeneratedQuest::Canonical() const {
    return Trailer == 0 && std::is_sorted(StoreOrder.begin(), StoreOrder.end());
}

TBytes RandomRecord(std::mt19937& random, int section) {
    TBytes bytes(static_cast<std::size_t>(RecordSize(section)));
    std::uniform_int_distribution<int> byte(0, 255);
    // Fills the whole record first. The cases below then overwrite just the fields that have a
    // rule.
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(byte(random));
    switch (section) {
    case 1: // NullBytes
        Put(bytes, 11, 0, 4);
        break;
    case 4: // NullBytes
        Put(bytes, 12, 0, 4);
        break;
    case 5: // NullShort, General 0..2, NullLong
        Put(bytes, 1, 0, 2);
        bytes[3] = static_cast<std::uint8_t>(byte(random) % 3);
        Put(bytes, 16, 0, 4);
        break;
    case 7: // NullLong1, NullLong2
        Put(bytes, 13, 0, 4);
        Put(bytes, 17, 0, 4);
        break;
    case 8: { // NullShort, Unknown1 one of 1, 2, 3, 4, 6, NullLong
        static const int Accepted[] = {1, 2, 3, 4, 6};
        Put(bytes, 1, 0, 2);
        Put(bytes, 4, static_cast<std::uint32_t>(Accepted[byte(random) % 5]), 2);
        Put(bytes, 10, 0, 4);
        break;
    }
    default: // Codes and Flags accept anything.
        break;
    }
    return bytes;
}

TGeneratedQuest RandomQuest(std::mt19937& random, std::size_t maxBytes, bool scrambled, bool full) {
    TGeneratedQuest quest;
    std::uniform_int_distribution<int> byte(0, 255);
    // Takes off the header, and stops at 0 because the unsigned subtraction would wrap around for
    // a smaller maxBytes.
    std::size_t budget = maxBytes > 60 ? maxBytes - 60 : 0;
    if (scrambled) {
        quest.Flag = static_cast<std::uint8_t>(byte(random) % 2);
        quest.Trailer = static_cast<std::uint16_t>(byte(random) * 256 + byte(random));
        std::shuffle(quest.StoreOrder.begin(), quest.StoreOrder.end(), random);
        if (quest.Flag == 1) {
            const std::size_t size = std::min<std::size_t>(budget, byte(random) % 40);
            for (std::size_t i = 0; i < size; ++i)
                quest.SymbolTable.push_back(static_cast<std::uint8_t>(byte(random)));
            budget -= size;
        }
    }
    // Share the budget among the record sections in random proportions, then
    // fill what rounding left with the smallest records.
    double weights[7];
    double total = 0;
    std::uniform_real_distribution<double> weight(0.0, 1.0);
    for (double& w : weights)
        total += (w = weight(random));
    for (int i = 0; i < 7; ++i) {
        const int section = RecordSections[i];
        const auto size = static_cast<std::size_t>(RecordSize(section));
        // The budget is what earlier sections have left. With 1000 bytes left and a quarter of the
        // weight, section 1 gets a share of 250, which is 13 records of 19 bytes, and 753 bytes go
        // on to the next section.
        const auto share =
            static_cast<std::size_t>(static_cast<double>(budget) * weights[i] / total);
        std::size_t count = std::min(share, budget) / size;
        // Without full the count is drawn from 0 up to what fits, so a section can stay empty and
        // the file is usually well below maxBytes.
        if (!full)
            count = static_cast<std::size_t>(
                std::uniform_int_distribution<std::size_t>(0, count)(random));
        for (std::size_t r = 0; r < count; ++r)
            quest.Records[static_cast<std::size_t>(section - 1)].push_back(
                RandomRecord(random, section));
        budget -= count * size;
    }
    // A section 10 record takes 8 bytes, the smallest size there is, so at most 7 bytes of the
    // budget stay unused.
    while (full && budget >= 8) {
        quest.Records[9].push_back(RandomRecord(random, 10));
        budget -= 8;
    }
    return quest;
}
