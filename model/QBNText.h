#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Numbers in record messages and list lines are decimal: 1- and 2-byte values
// as unsigned numbers, 4-byte values as signed 32-bit ones, so a field of all
// FF bytes reads -1 in a message.
inline std::string SignedDecimal(std::uint32_t value) {
    return std::to_string(static_cast<std::int32_t>(value));
}

// Writes value in decimal to at (up to 10 bytes) and returns the end. Inline
// and without a call out: lint writes two numbers in each of millions of lines.
inline char* WriteDecimal(char* at, std::uint32_t value) {
    static constexpr auto Pairs = [] {
        std::array<char, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char>('0' + i / 10);
            pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    const int digits = value < 10           ? 1
                       : value < 100        ? 2
                       : value < 1000       ? 3
                       : value < 10000      ? 4
                       : value < 100000     ? 5
                       : value < 1000000    ? 6
                       : value < 10000000   ? 7
                       : value < 100000000  ? 8
                       : value < 1000000000 ? 9
                                            : 10;
    char* const end = at + digits;
    char* digit = end;
    while (value >= 100) {
        digit -= 2;
        std::memcpy(digit, &Pairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (value >= 10) {
        digit -= 2;
        std::memcpy(digit, &Pairs[2 * value], 2);
    } else {
        *--digit = static_cast<char>('0' + value);
    }
    return end;
}

// Room for any line WriteNumberedLine writes.
inline constexpr std::size_t NumberedLineRoom = 32;

// A list line: a fixed text (at most 20 bytes) followed by an unsigned index in
// decimal, written to line (NumberedLineRoom bytes); returns its end. Lint
// writes the lines of thousands of records so, without a string for each.
inline char* WriteNumberedLine(char* line, std::string_view prefix, unsigned value) {
    std::memcpy(line, prefix.data(), prefix.size());
    return WriteDecimal(line + prefix.size(), value);
}

// The same line as a string: a page lists up to thousands of these at every
// refill.
inline std::string NumberedLine(std::string_view prefix, unsigned value) {
    char line[NumberedLineRoom];
    return std::string(line, WriteNumberedLine(line, prefix, value));
}
