#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// value in upper-case hexadecimal, two digits per byte of width.
std::string HexText(std::uint32_t value, int width);

// Bytes as upper-case hexadecimal pairs, without separators.
std::string HexBytes(const std::vector<std::uint8_t>& bytes);

// The bytes of a text of hexadecimal pairs (either case), or nothing when it
// holds another character or an odd number of digits.
std::optional<std::vector<std::uint8_t>> BytesOfHex(std::string_view text);
