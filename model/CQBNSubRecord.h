#pragma once

#include <cstdint>

class CBinFile;

// SectNumber of a sub-record that holds a constant (its value in SectIndex)
// rather than a reference to a record of another section.
constexpr std::uint32_t ConstantSectNumber = 0x12345678;

// A Code record always carries this many sub-records.
constexpr int SubRecordsPerCode = 5;

// One of the five sub-records of a Code record, 15 bytes in the file.
// SectNumber carries the referenced section's kind (its number minus one) in
// bits 8-15 and the low byte of SectIndex in bits 0-7, or ConstantSectNumber;
// SectKind repeats bits 8-23 of it. Extra has no known meaning and is carried.
struct CQBNSubRecord {
    static constexpr int Size = 15;

    void Read(CBinFile& file);
    void Write(CBinFile& file) const;
    bool operator==(const CQBNSubRecord&) const = default;

    std::uint8_t Not = 0;
    std::uint32_t SectNumber = 0;
    std::uint16_t SectKind = 0;
    std::uint32_t SectIndex = 0;
    std::uint32_t Extra = 0;
};

// The SectKind that goes with a SectNumber: 0 for a constant, else bits 8-23.
constexpr std::uint16_t SectKindOf(std::uint32_t sectNumber) {
    return sectNumber == ConstantSectNumber
               ? 0
               : static_cast<std::uint16_t>((sectNumber & 0x00FFFF00u) >> 8);
}
