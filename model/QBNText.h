#pragma once

#include <cstdint>
#include <string>

// Numbers in record messages and list lines are decimal: 1- and 2-byte values
// as unsigned numbers, 4-byte values as signed 32-bit ones, so a field of all
// FF bytes reads -1 in a message.
inline std::string SignedDecimal(std::uint32_t value) {
    return std::to_string(static_cast<std::int32_t>(value));
}
