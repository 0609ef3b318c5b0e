#pragma once

#include <cstdint>
#include <string_view>

// The variable hash that quest records store in place of a variable's name:
// h = 2 * h + c over the bytes, modulo 2^32, where c is the byte read as a
// *signed* 8-bit number (0x80..0xFF count as -128..-1). Stops at the first zero
// byte, as for a zero-terminated string; the empty string hashes to 0.
//
// Everything that reads or writes the hash database uses this form. The hash
// tool window reads bytes as unsigned instead; that is a different function
// and must not be folded into this one (the two differ for bytes >= 0x80).
std::uint32_t ComputeHash(const char* text);
std::uint32_t ComputeHash(std::string_view text);

// One step of that recurrence, for readers that hash a word while they scan it.
inline std::uint32_t ComputeHashStep(std::uint32_t hash, char byte) {
    // Sign-extend the byte, then let unsigned arithmetic wrap.
    const auto signedByte = static_cast<std::int8_t>(byte);
    return 2u * hash + static_cast<std::uint32_t>(static_cast<std::int32_t>(signedByte));
}

// The hash tool window's form of the recurrence: every byte read as
// *unsigned* (0..255), zero bytes included, as the window hashes the
// characters typed. Equal to ComputeHash for text of bytes below 0x80 only:
// the single byte 0xE9 gives 0x000000E9 here, 0xFFFFFFE9 there. Never used
// for the database.
std::uint32_t ComputeUnsignedHash(std::string_view text);
