/*
 * Holds ComputeHash to fixed results, giving every row both as a C string and as a string_view.
 * The expected values follow one rule: double the sum so far, then add the next byte as a signed
 * number, keeping 32 bits.
 */
#include "ComputeHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct THashCase {
    const char* Name;
    std::string Text;
    std::uint32_t Hash;
};

void PrintTo(const THashCase& row, std::ostream* out) {
    *out << row.Name;
}

class ComputeHashOf : public testing::TestWithParam<THashCase> {};

TEST_P(ComputeHashOf, GivesTheVariableHash) {
    const THashCase& row = GetParam();
    // Both forms must agree, so a row's text may not contain a zero byte.
    EXPECT_EQ(ComputeHash(row.Text.c_str()), row.Hash);
    EXPECT_EQ(ComputeHash(std::string_view(row.Text)), row.Hash);
}

const std::string ThirtyTwoA(32, 'a');

// For "abc", 97 * 4 + 98 * 2 + 99 = 683, or 0x2AB; "aca" gives 388 + 198 + 97, the same. In the
// last two rows the first letter is doubled 32 times and drops out, so x and y give equal hashes.
INSTANTIATE_TEST_SUITE_P(Table, ComputeHashOf,
                         testing::Values(THashCase{"Empty", "", 0x00000000},
                                         THashCase{"LetterA", "a", 0x00000061},
                                         THashCase{"Abc", "abc", 0x000002AB},
                                         THashCase{"AcaCollidesWithAbc", "aca", 0x000002AB},
                                         // Bytes from 0x80 count as negative numbers.
                                         THashCase{"ByteE9", "\xE9", 0xFFFFFFE9},
                                         THashCase{"Byte80", "\x80", 0xFFFFFF80},
                                         THashCase{"TwoBytesFF", "\xFF\xFF", 0xFFFFFFFD},
                                         THashCase{"HighByteAfterLetter", "a\xE9", 0x000000AB},
                                         // Only the last 32 bytes survive the doubling.
                                         THashCase{"XThen32A", "x" + ThirtyTwoA, 0xFFFFFF9F},
                                         THashCase{"YThen32A", "y" + ThirtyTwoA, 0xFFFFFF9F}),
                         [](const testing::TestParamInfo<THashCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(ComputeHash, StopsAtAZeroByteLikeAZeroTerminatedString) {
    // The length of 5 carries the zero byte and "cd" into the view, which would otherwise end at
    // "ab" by itself and prove nothing.
    EXPECT_EQ(ComputeHash(std::string_view("ab\0cd", 5)), ComputeHash("ab"));
}

} // namespace
