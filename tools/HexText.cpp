/*
 * Converts numbers and byte strings to hexadecimal text and back, with HexBytes and BytesOfHex as
 * each other's inverse.
 */
#include "HexText.h"

#include "HexDigits.h"

std::string HexText(std::uint32_t value, int width) {
    // Sized up front because the digits are written in place: a width of 2 makes room for four.
    std::string text(static_cast<std::size_t>(2 * width), '0');
    WriteHexDigits(text.data(), value, 2 * width);
    return text;
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    for (std::uint8_t byte : bytes) {
        text += HexDigit(byte >> 4u);
        text += HexDigit(byte);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> BytesOfHex(std::string_view text) {
    // An odd length is refused first, so text[i + 1] below stays within the text.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "3C" gives 3 * 16 + 12 = 60.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}
