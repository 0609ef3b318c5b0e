/*
 * Folds a text into 32 bits, doubling the running hash before adding each byte: "ab" gives 2 * 97
 * + 98 = 292 in all three functions.
 */
#include "ComputeHash.h"

std::uint32_t ComputeHash(const char* text) {
    std::uint32_t hash = 0;
    for (; *text != '\0'; ++text)
        hash = ComputeHashStep(hash, *text);
    return hash;
}

std::uint32_t ComputeHash(std::string_view text) {
    std::uint32_t hash = 0;
    for (char byte : text) {
        // Keeps the result equal to the pointer overload's.
        if (byte == '\0')
            break;
        hash = ComputeHashStep(hash, byte);
    }
    return hash;
}

std::uint32_t ComputeUnsignedHash(std::string_view text) {
    std::uint32_t hash = 0;
    for (char byte : text)
        hash = 2u * hash + static_cast<unsigned char>(byte);
    return hash;
}
