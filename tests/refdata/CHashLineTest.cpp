/*
 * Compares CHashLine::Parse with a second, deliberately simple reader on 200,000 generated lines.
 * Each line goes through both, and the results must agree on the kind first, then on the fields
 * that have a meaning for that kind. A change to the line pattern has to be made in both readers.
 */
#include "CHashLine.h"

#include "ComputeHash.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Spelled out because std::isspace depends on the locale and is undefined for negative char
// values, which high bytes can be.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The line pattern read byte by byte, the plainest way.
CHashLine ReadPlainly(const std::string& line) {
    // Every early return hands this back unfilled, so a line that breaks the pattern keeps the
    // default Kind.
    CHashLine read;
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (line.compare(at, 2, "0x") != 0)
        return read;
    at += 2;
    std::uint32_t hash = 0;
    std::size_t digits = 0;
    // Eight digits fill 32 bits, so the hash cannot overflow. No blank is required after them:
    // "0x123456789" gives hash 0x12345678 and the word "9".
    for (; digits < 8 && at < line.size() && HexValue(line[at]) >= 0; ++digits, ++at)
        hash = hash * 16 + static_cast<std::uint32_t>(HexValue(line[at]));
    if (digits == 0)
        return read;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at]))
        ++at;
    if (at == start)
        return read;
    read.Hash = hash;
    // A view into the caller's line, which must outlive the result.
    read.Text = std::string_view(line).substr(start, at - start);
    read.Computed = ComputeHash(read.Text);
    // A zero byte does not end the word but makes it uncarryable, as does a length of 100 or more.
    const bool zero = read.Text.find('\0') != std::string_view::npos;
    read.Kind =
        zero || read.Text.size() > 99 ? CHashLine::TKind::Uncarryable : CHashLine::TKind::Entry;
    return read;
}

// Lines mostly as the database writes them, with the bytes that sit at the
// edges of the digit and letter ranges, white space, control, zero and high
// bytes at every place of the digits and the word, words of every length
// around the eight-byte steps.
TEST(HashLine, ParseReadsEveryLineAsThePlainReadingDoes) {
    // The fixed seed and plain remainders give the same lines on every run, so a failure can be
    // repeated.
    std::mt19937 random(2512);
    const std::string hex = "0123456789abcdefABCDEF";
    // The explicit length must match the bytes in the literal; the zero byte is added separately.
    const std::string odd =
        std::string("/:@G`g \t\r\v\f\x01\x1f!~\x80\xb0\xb9\xc1\xe1\xff", 21) + std::string(1, '\0');
    const auto any = [&](const std::string& from) { return from[random() % from.size()]; };
    for (int n = 0; n < 200'000; ++n) {
        std::string line = random() % 16 == 0 ? " 0x" : "0x";
        for (int digit = 0; digit < 8; ++digit)
            line += random() % 24 == 0 ? any(odd) : any(hex);
        line += random() % 16 == 0 ? any(odd) : '\t';
        // A quarter of the lines draw lengths up to 109, to pass the limit of 99; length 0 leaves
        // a line without a word.
        const std::size_t length = random() % 4 == 0 ? random() % 110 : random() % 30;
        for (std::size_t b = 0; b < length; ++b)
            line += random() % 40 == 0 ? any(odd) : static_cast<char>('!' + random() % 94);

        const CHashLine parsed = CHashLine::Parse(line);
        const CHashLine plain = ReadPlainly(line);
        ASSERT_EQ(parsed.Kind, plain.Kind) << line;
        if (plain.Kind == CHashLine::TKind::Bad)
            continue;
        ASSERT_EQ(parsed.Hash, plain.Hash) << line;
        ASSERT_EQ(parsed.Text, plain.Text) << line;
        ASSERT_EQ(parsed.Problem != nullptr, plain.Kind == CHashLine::TKind::Uncarryable) << line;
        if (plain.Kind == CHashLine::TKind::Entry) {
            ASSERT_EQ(parsed.Computed, plain.Computed) << line;
        }
    }
}

} // namespace
