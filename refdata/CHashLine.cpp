#include "CHashLine.h"

#include "CTextReader.h"
#include "ComputeHash.h"
#include "HexDigits.h"
#include "THashList.h"

#include <array>

namespace {

// Byte classes for the line reader: white space, the zero byte, and the
// value of a hexadecimal digit (NotHex for anything else).
constexpr std::uint8_t SpaceClass = 1;
constexpr std::uint8_t ZeroClass = 2;
constexpr std::uint8_t NotHex = 0x10;

constexpr std::array<std::uint8_t, 256> ClassTable = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = IsTextSpace(static_cast<char>(c)) ? SpaceClass : 0;
    table[0] = ZeroClass;
    return table;
}();

constexpr std::array<std::uint8_t, 256> HexTable = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const int value = HexDigitValue(c);
        table[static_cast<std::size_t>(c)] = value < 0 ? NotHex : static_cast<std::uint8_t>(value);
    }
    return table;
}();

inline std::uint8_t ClassOf(char c) {
    return ClassTable[static_cast<unsigned char>(c)];
}
inline bool IsSpaceByte(char c) {
    return ClassOf(c) == SpaceClass;
}

// A line that gave both parts: an entry, unless the database could not hold
// the word.
CHashLine Classified(std::uint32_t hash, std::uint32_t computed, const char* start, const char* end,
                     bool zeroByte) {
    CHashLine parsed;
    parsed.Hash = hash;
    parsed.Computed = computed;
    parsed.Text = std::string_view(start, static_cast<std::size_t>(end - start));
    if (zeroByte)
        parsed.Problem = "the string contains a zero byte";
    else if (parsed.Text.size() > THashList::MaxStringLength)
        parsed.Problem = "the string is longer than 99 bytes";
    parsed.Kind = parsed.Problem ? CHashLine::TKind::Uncarryable : CHashLine::TKind::Entry;
    return parsed;
}

} // namespace

CHashLine CHashLine::Parse(std::string_view line) {
    const char* at = line.data();
    const char* const end = at + line.size();

    // The line as the database writes it, by far the most common: eight
    // digits, one tab, a word up to the end. Decided without a branch per
    // byte; anything else goes the general way below with the same result.
    if (line.size() > 11 && at[0] == '0' && at[1] == 'x' && at[10] == '\t') {
        std::uint32_t hash = 0;
        std::uint8_t notHex = 0;
        for (int digit = 2; digit < 10; ++digit) {
            const std::uint8_t value = HexTable[static_cast<unsigned char>(at[digit])];
            notHex |= value;
            hash = hash * 16 + (value & 0xFu);
        }
        std::uint32_t computed = 0;
        std::uint8_t classes = 0;
        for (const char* c = at + 11; c < end; ++c) {
            classes |= ClassOf(*c);
            computed = ComputeHashStep(computed, *c);
        }
        if ((notHex & NotHex) == 0 && classes == 0)
            return Classified(hash, computed, at + 11, end, false);
    }

    CHashLine bad;
    while (at < end && IsSpaceByte(*at))
        ++at;
    if (end - at < 2 || at[0] != '0' || at[1] != 'x')
        return bad;
    at += 2;
    std::uint32_t hash = 0;
    const char* const digitsEnd = end - at > 8 ? at + 8 : end;
    const char* const digitsStart = at;
    for (; at < digitsEnd; ++at) {
        const std::uint8_t value = HexTable[static_cast<unsigned char>(*at)];
        if (value == NotHex)
            break;
        hash = hash * 16 + value;
    }
    if (at == digitsStart)
        return bad;
    while (at < end && IsSpaceByte(*at))
        ++at;
    const char* const start = at;
    std::uint32_t computed = 0;
    bool zeroByte = false;
    for (; at < end && !IsSpaceByte(*at); ++at) {
        zeroByte |= *at == '\0';
        computed = ComputeHashStep(computed, *at);
    }
    if (at == start)
        return bad;
    return Classified(hash, computed, start, at, zeroByte);
}
