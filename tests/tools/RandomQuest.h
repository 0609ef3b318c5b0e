#pragma once

// Quest file images built byte by byte, independently of the model, and random
// ones that the editor opens.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// Bytes of one record of a section (1..10); 0 for sections 2, 3 and 6.
int RecordSize(int section);

struct TGeneratedQuest {
    std::uint8_t Flag = 0;
    // Records of sections 1 to 10 (index section - 1), each its raw bytes.
    std::array<std::vector<TBytes>, 10> Records;
    // Section 11, after the last stored section; only written when Flag is 1.
    TBytes SymbolTable;
    // The order the sections are stored in. The editor writes 1 to 10; any
    // other order opens just the same.
    std::array<int, 10> StoreOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Header bytes 58-59, which the editor never reads and writes as 0.
    std::uint16_t Trailer = 0;

    // The file: header, sections in StoreOrder, then the symbol table.
    TBytes Bytes() const;
    bool Canonical() const;
};

// One record of a section that passes the section's reading rules, every
// other byte random.
TBytes RandomRecord(std::mt19937& random, int section);

// A quest the editor opens, of at most maxBytes bytes (at least 60), with a
// random mix of records; with full, as close to maxBytes as records allow.
// With scrambled, also the section order, the trailer and the symbol table
// are random, so that the file is not laid out the way the editor writes it.
TGeneratedQuest RandomQuest(std::mt19937& random, std::size_t maxBytes, bool scrambled,
                            bool full = false);
