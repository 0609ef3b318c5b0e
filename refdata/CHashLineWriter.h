#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

// Writes lines as the database writes them, "0x%08lX\t%s\n", through a buffer
// of its own; remembers whether any write failed. The file is not owned.
class CHashLineWriter {
  public:
    explicit CHashLineWriter(std::FILE* file);

    void Line(std::uint32_t hash, std::string_view text) {
        // Inline: a save writes a million lines.
        if (FUsed + text.size() + 12 <= FBuffer.size())
            Put(hash, text);
        else
            LongLine(hash, text);
    }
    // Writes what is buffered; false when anything failed to reach the file.
    bool Finish();

    // The line's size in bytes, line end included.
    static std::size_t LineSize(std::size_t textSize) { return textSize + 12; }
    // Formats one line at out, exactly LineSize(text.size()) bytes; returns
    // the end.
    static inline char* Format(char* out, std::uint32_t hash, std::string_view text);

  private:
    inline void Put(std::uint32_t hash, std::string_view text);
    void LongLine(std::uint32_t hash, std::string_view text);
    static inline std::uint64_t HexDigitsOf(std::uint32_t hash);
    static inline void CopyShort(char* to, const char* from, std::size_t size);
    void Flush();
    void Write(const char* bytes, std::size_t size);

    std::FILE* FFile;
    std::vector<char> FBuffer;
    std::size_t FUsed = 0;
    bool FWritten = true;
};

// A word of the database is short: copied as two overlapping pieces of a
// fixed size, where a call to memcpy per line cost more than the copying.
inline void CHashLineWriter::CopyShort(char* to, const char* from, std::size_t size) {
    if (size >= 16 && size <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8 && size < 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size < 4) {
        for (std::size_t n = 0; n < size; ++n)
            to[n] = from[n];
    } else {
        std::memcpy(to, from, size);
    }
}

inline char* CHashLineWriter::Format(char* out, std::uint32_t hash, std::string_view text) {
    out[0] = '0';
    out[1] = 'x';
    const std::uint64_t digits = HexDigitsOf(hash);
    std::memcpy(out + 2, &digits, 8);
    out[10] = '\t';
    CopyShort(out + 11, text.data(), text.size());
    out[11 + text.size()] = '\n';
    return out + 12 + text.size();
}

inline void CHashLineWriter::Put(std::uint32_t hash, std::string_view text) {
    Format(FBuffer.data() + FUsed, hash, text);
    FUsed += text.size() + 12;
}

// The eight upper-case digits of a hash as they lie in memory, one word: the
// nibbles spread into bytes, the first to the lowest address, then each
// turned into its digit at once.
inline std::uint64_t CHashLineWriter::HexDigitsOf(std::uint32_t hash) {
    std::uint64_t v = hash;
    if constexpr (std::endian::native == std::endian::little) {
        // The first digit in the lowest byte.
        v = (v >> 16) | ((v & 0xFFFFu) << 32);
        v = ((v >> 8) & 0x000000FF000000FFu) | ((v & 0x000000FF000000FFu) << 16);
        v = ((v >> 4) & 0x000F000F000F000Fu) | ((v & 0x000F000F000F000Fu) << 8);
    } else {
        // The first digit in the highest byte.
        v = ((v & 0xFFFF0000u) << 16) | (v & 0xFFFFu);
        v = ((v & 0x0000FF000000FF00u) << 8) | (v & 0x000000FF000000FFu);
        v = ((v & 0x00F000F000F000F0u) << 4) | (v & 0x000F000F000F000Fu);
    }
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    const std::uint64_t letters = ((v + Ones * 0x76) >> 7) & Ones; // nibbles above 9
    return v + Ones * '0' + letters * ('A' - '0' - 10);
}
