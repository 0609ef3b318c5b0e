/*
 * Puts the hash and its string on one line; only the hash passes through the fixed buffer, so the
 * text may have any length.
 */
#include "HashLine.h"

#include "ComputeHash.h"

#include <cstdio>

std::string HashLine(std::string_view text) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "0x%08lX\t", static_cast<unsigned long>(ComputeHash(text)));
    return hash + std::string(text) + "\n";
}
