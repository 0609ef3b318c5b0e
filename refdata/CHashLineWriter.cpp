#include "CHashLineWriter.h"

#include "HexDigits.h"

#include <cstring>

CHashLineWriter::CHashLineWriter(std::FILE* file) : FFile(file), FBuffer(1 << 20) {}

void CHashLineWriter::Line(std::uint32_t hash, std::string_view text) {
    if (FUsed + text.size() + 12 > FBuffer.size())
        Flush();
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
    for (int digit = 0; digit < 8; ++digit)
        out[2 + digit] = HexDigit(hash >> (28 - 4 * digit));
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
