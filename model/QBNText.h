#pragma once

#include <charconv>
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

// Writes value in decimal to at (up to 10 bytes) and returns the end.
inline char* WriteDecimal(char* at, std::uint32_t value) {
    return std::to_chars(at, at + 10, value).ptr;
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
