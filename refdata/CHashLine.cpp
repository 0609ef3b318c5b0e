#include "CHashLine.h"

#include "CTextReader.h"
#include "ComputeHash.h"
#include "HexDigits.h"
#include "THashList.h"

#include <array>
#include <bit>
#include <cstring>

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

constexpr std::uint64_t Ones = 0x0101010101010101u;

// Eight bytes as one word, the first in the lowest byte.
inline std::uint64_t LoadEight(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int n = 0; n < 8; ++n)
            swapped |= ((word >> (8 * n)) & 0xFF) << (8 * (7 - n));
        word = swapped;
    }
    return word;
}

// 0x80 in each byte of `bytes` that lies in [low, high], 0 in the others
// (low, high below 0x80): added to in each byte without a carry into the next.
inline std::uint64_t InRange(std::uint64_t bytes, std::uint8_t low, std::uint8_t high) {
    const std::uint64_t seven = bytes & (Ones * 0x7F);
    const std::uint64_t atLeastLow = seven + Ones * (0x80 - low);
    const std::uint64_t aboveHigh = seven + Ones * (0x7F - high);
    return atLeastLow & ~aboveHigh & ~bytes & (Ones * 0x80);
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
        // The eight digits, each byte of one word at a time: which are
        // digits, which letters, and their values folded into the hash in
        // three steps.
        std::uint64_t digits = LoadEight(at + 2);
        const std::uint64_t hexDigits = InRange(digits, '0', '9');
        const std::uint64_t hexLetters = InRange(digits & (Ones * 0xDF), 'A', 'F');
        const bool allHex = (hexDigits | hexLetters) == Ones * 0x80;
        // The first digit is the lowest byte: pairs, then fours, then all.
        digits = (digits & (Ones * 0x0F)) + 9 * (hexLetters >> 7);
        digits = ((digits << 4) | (digits >> 8)) & 0x00FF00FF00FF00FFu;
        digits = ((digits << 8) | (digits >> 16)) & 0x0000FFFF0000FFFFu;
        const auto hash = static_cast<std::uint32_t>((digits << 16) | (digits >> 32));
        std::uint32_t computed = 0;
        std::uint8_t classes = 0;
        const char* c = at + 11;
        // Eight bytes at a time: only a word holding a byte below '!' (white
        // space, the zero byte, but also other control bytes) needs the table.
        for (; end - c >= 8; c += 8) {
            const std::uint64_t eight = LoadEight(c);
            if (((eight - Ones * 0x21) & ~eight & (Ones * 0x80)) != 0)
                for (int n = 0; n < 8; ++n)
                    classes |= ClassOf(c[n]);
            // The recurrence over the eight as a sum of independent parts.
            const auto pair = [c](int n) {
                return ComputeHashStep(ComputeHashStep(0, c[n]), c[n + 1]);
            };
            const std::uint32_t step = (((pair(0) << 2) + pair(2)) << 4) + (pair(4) << 2) + pair(6);
            computed = (computed << 8) + step;
        }
        for (; c < end; ++c) {
            classes |= ClassOf(*c);
            computed = ComputeHashStep(computed, *c);
        }
        if (allHex && classes == 0)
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
