#pragma once

// Hand-built record bytes and quest file images for the record and file tests.

#include "CBinFile.h"
#include "CQBNBaseRecord.h"
#include "TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

// value as width little-endian bytes.
inline TBytes LE(std::uint32_t value, int width) {
    TBytes bytes;
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

inline TBytes Cat(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// bytes with those at offset replaced by patch.
inline TBytes Patched(TBytes bytes, std::size_t offset, const TBytes& patch) {
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

// The sample records: valid, with a distinct value in every field that the
// rules let vary, so a field moved to the wrong place shows.
namespace Sample {

// Index 1, Type 2, Category 3, SubCategory 4, Hash 0x01020304, NullBytes 0,
// MsgID1 5, MsgID2 6.
inline TBytes Item() {
    return {0x01, 0x00, 0x02, 0x03, 0x00, 0x04, 0x00, 0x04, 0x03, 0x02,
            0x01, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x06, 0x00};
}
inline TBytes NPC() {
    return Cat({LE(0x0102, 2), LE(0x01, 1), LE(0x03, 1), LE(0x0405, 2), LE(0x0607, 2),
                LE(0x08090A0B, 4), LE(0, 4), LE(0x0C0D, 2), LE(0x0E0F, 2)});
}
inline TBytes Location() {
    return Cat({LE(0x11, 1), LE(0, 2), LE(2, 1), LE(0x1213, 2), LE(0x1415, 2), LE(0x1617, 2),
                LE(0x1819, 2), LE(0x1A1B1C1D, 4), LE(0, 4), LE(0x1E1F, 2), LE(0x2021, 2)});
}
inline TBytes Length() {
    return Cat({LE(0x3132, 2), LE(0x33, 1), LE(0x34, 1), LE(0x35, 1), LE(0x36373839, 4),
                LE(0x3A3B3C3D, 4), LE(0, 4), LE(0, 4), LE(0x40414243, 4), LE(0x44454647, 4),
                LE(0x48494A4B, 4)});
}
// MobType 130, "Mage"; Unknown1 6.
inline TBytes Mob() {
    return Cat({LE(0x51, 1), LE(0, 2), LE(130, 1), LE(6, 2), LE(0x52535455, 4), LE(0, 4)});
}
inline TBytes Flag() {
    return Cat({LE(0x6162, 2), LE(0x63, 1), LE(0x64, 1), LE(0x65666768, 4)});
}

// One sub-record: Not, SectNumber, SectKind, SectIndex, Extra.
inline TBytes SubRecord(std::uint8_t notFlag, std::uint32_t sectNumber, std::uint16_t sectKind,
                        std::uint32_t sectIndex, std::uint32_t extra = 0) {
    return Cat(
        {LE(notFlag, 1), LE(sectNumber, 4), LE(sectKind, 2), LE(sectIndex, 4), LE(extra, 4)});
}

// A Code record around five sub-records given as 75 bytes.
inline TBytes Code(std::uint32_t type, std::uint16_t subCount, const TBytes& subRecords,
                   std::uint16_t msgID, std::uint32_t unknown4) {
    return Cat({LE(type, 4), LE(subCount, 2), subRecords, LE(msgID, 2), LE(unknown4, 4)});
}

// Type 0x70, five sub-records as the editor builds them (an NPC, a constant,
// an Item, a Location, a Mob), Extra 0, MsgID 0x0123, Unknown4 0x89ABCDEF.
inline TBytes Code() {
    return Code(0x70, 5,
                Cat({SubRecord(1, 0x0305, 3, 0x0105), SubRecord(0, 0x12345678, 0, 0x2A),
                     SubRecord(1, 0x0007, 0, 0x0007), SubRecord(0, 0x0409, 4, 0x0209),
                     SubRecord(1, 0x070B, 7, 0x000B)}),
                0x0123, 0x89ABCDEF);
}

} // namespace Sample

// Moves records to and from real files, the only way CBinFile reads and writes.
class RecordFileTest : public TempFolderTest {
  protected:
    TBytes Bytes(const CQBNBaseRecord& record) const {
        std::string path = PathOf("record.out");
        CBinFile file(bfWrite, path);
        record.Write(file);
        file.Close();
        return Get(path);
    }

    void ReadInto(CQBNBaseRecord& record, const TBytes& bytes) const {
        CBinFile file(bfRead, Put("record.in", bytes));
        record.Read(file);
    }
};

// A quest file built by hand: the records of sections 1 to 10, the flag, the
// symbol table and the two header bytes at offset 58, laid out canonically or
// in any order.
struct TQuestImage {
    struct TSection {
        std::uint16_t Count = 0;
        TBytes Records;
    };

    TQuestImage& Add(int number, const TBytes& record) {
        Sections[number - 1].Count++;
        Sections[number - 1].Records.insert(Sections[number - 1].Records.end(), record.begin(),
                                            record.end());
        return *this;
    }

    // Sections 1 to 10 back to back from offset 60; the empty sections 2, 3
    // and 6 at the offset of section 7; the symbol table at the end.
    TBytes Canonical() const {
        std::vector<int> order(10);
        std::iota(order.begin(), order.end(), 1);
        return Laid(order, 0, true);
    }

    // Sections in the given order with gap filler bytes after each; the
    // offsets of 2, 3 and 6 those of the canonical rule or 0xFFFF (beyond
    // the file). The symbol table comes last.
    TBytes Laid(const std::vector<int>& order, int gap, bool canonicalNullOffsets) const {
        TBytes body;
        std::uint16_t offsets[11] = {};
        for (int number : order) {
            offsets[number - 1] = static_cast<std::uint16_t>(60 + body.size());
            const TBytes& records = Sections[number - 1].Records;
            body.insert(body.end(), records.begin(), records.end());
            body.insert(body.end(), static_cast<std::size_t>(gap), 0xEE);
        }
        for (int null : {2, 3, 6})
            offsets[null - 1] = canonicalNullOffsets ? offsets[6] : 0xFFFF;
        offsets[10] = Flag == 1 ? static_cast<std::uint16_t>(60 + body.size()) : 0;

        TBytes bytes(15, 0);
        bytes.push_back(Flag);
        for (const TSection& section : Sections)
            bytes = Cat({bytes, LE(section.Count, 2)});
        for (std::uint16_t offset : offsets)
            bytes = Cat({bytes, LE(offset, 2)});
        return Cat({bytes, LE(Byte58, 2), body, SymbolTable});
    }

    TSection Sections[10];
    std::uint8_t Flag = 0;
    TBytes SymbolTable;
    std::uint16_t Byte58 = 0;
};

// One sample record of every kind, each in its section.
inline TQuestImage EveryKind() {
    TQuestImage q;
    q.Add(1, Sample::Item())
        .Add(4, Sample::NPC())
        .Add(5, Sample::Location())
        .Add(7, Sample::Length())
        .Add(8, Sample::Mob())
        .Add(9, Sample::Code())
        .Add(10, Sample::Flag());
    return q;
}
