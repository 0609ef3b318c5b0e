#include "HexDigits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

TEST(HexDigits, EveryByteReadsAsItsDigitValueOrNone) {
    for (int c = 0; c < 256; ++c) {
        const int expected = std::isxdigit(c)
                                 ? static_cast<int>(std::strtol(
                                       std::string(1, static_cast<char>(c)).c_str(), nullptr, 16))
                                 : -1;
        EXPECT_EQ(HexDigitValue(c), expected) << "byte " << c;
        // A byte above 0x7F passed as a (signed) char is no digit either.
        EXPECT_EQ(HexDigitValue(static_cast<char>(c)), expected) << "char " << c;
    }
    EXPECT_EQ(HexDigitValue(-1), -1); // the end of a stream
}

TEST(HexDigits, EveryValueIsWrittenAsAnUpperCaseDigitThatReadsBack) {
    const std::string digits = "0123456789ABCDEF";
    for (unsigned value = 0; value < 16; ++value) {
        EXPECT_EQ(HexDigit(value), digits[value]);
        EXPECT_EQ(HexDigitValue(HexDigit(value)), static_cast<int>(value));
        EXPECT_EQ(HexDigit(value + 0x30), digits[value]); // only the low four bits count
    }
}
