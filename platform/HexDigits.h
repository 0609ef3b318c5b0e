#pragma once

#include <cstdint>

// The one codec of hexadecimal digits: the readers of the code list, the ini
// file and the tool's documents take digits of either case; everything written
// is upper case.

// The value of a hexadecimal digit of either case, or -1 for any other
// character (c as a char or as an unsigned byte value).
constexpr int HexDigitValue(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The upper-case digit of the low four bits of value.
constexpr char HexDigit(unsigned value) {
    return "0123456789ABCDEF"[value & 0xF];
}

// Writes the low count hexadecimal digits of value, upper case, to
// at[0] .. at[count - 1], most significant first.
constexpr void WriteHexDigits(char* at, std::uint32_t value, int count) {
    for (int digit = count - 1; digit >= 0; --digit, value >>= 4)
        at[digit] = HexDigit(value);
}
