#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

// Numbers in record messages and list lines are decimal: 1- and 2-byte values
// as unsigned numbers, 4-byte values as signed 32-bit ones, so a field of all
// FF bytes reads -1 in a message.
inline std::string SignedDecimal(std::uint32_t value) {
    return std::to_string(static_cast<std::int32_t>(value));
}

// A list line: a fixed text followed by an unsigned index in decimal. Built in
// one buffer, since a page lists up to thousands of these at every refill.
inline std::string NumberedLine(const char* prefix, unsigned value) {
    char line[32];
    const std::size_t length = std::strlen(prefix);
    std::memcpy(line, prefix, length);
    char* end = std::to_chars(line + length, line + sizeof line, value).ptr;
    return std::string(line, end);
}
