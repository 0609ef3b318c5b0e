/*
 * Gathers formatted lines in a one-megabyte buffer and passes them to the file when the next line
 * would not fit. A failed write is only remembered and later lines are still attempted, so Finish
 * must come last: it empties the buffer and reports the outcome.
 */
#include "CHashLineWriter.h"

#include "HexDigits.h"

#include <array>
#include <cstring>

namespace {

// The two digits of every byte value: a line's hash is four lookups.
constexpr std::array<char, 512> DigitPairs = [] {
    std::array<char, 512> pairs{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = HexDigit(byte >> 4);
        pairs[2 * byte + 1] = HexDigit(byte);
    }
    return pairs;
}();

} // namespace

CHashLineWriter::CHashLineWriter(std::FILE* file) : FFile(file), FBuffer(1 << 20) {}

void CHashLineWriter::Line(std::uint32_t hash, std::string_view text) {
    if (FUsed + text.size() + 12 > FBuffer.size())
        Flush();
    // The buffer is empty by now, so the prefix fits; it is flushed before the text is written
    // directly, which keeps the bytes in order.
    if (text.size() + 12 > FBuffer.size()) { // longer than the buffer
        Line(hash, std::string_view());
        --FUsed; // drop the line end just written
        Flush();
        Write(text.data(), text.size());
        Write("\n", 1);
        return;
    }
    char* out = FBuffer.data() + FUsed;
    out[0] = '0';
    out[1] = 'x';
    // Highest byte first: 0x1A2B3C4D starts with 0x1A, whose pair lies at offset 52.
    for (int byte = 0; byte < 4; ++byte)
        std::memcpy(out + 2 + 2 * byte, &DigitPairs[2 * ((hash >> (24 - 8 * byte)) & 0xFF)], 2);
    out[10] = '\t';
    std::memcpy(out + 11, text.data(), text.size());
    out[11 + text.size()] = '\n';
    FUsed += text.size() + 12;
}

bool CHashLineWriter::Finish() {
    Flush();
    return FWritten;
}

void CHashLineWriter::Flush() {
    Write(FBuffer.data(), FUsed);
    FUsed = 0;
}

void CHashLineWriter::Write(const char* bytes, std::size_t size) {
    if (size != 0 && std::fwrite(bytes, 1, size, FFile) != size)
        FWritten = false;
}
