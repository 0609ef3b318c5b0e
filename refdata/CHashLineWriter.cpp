#include "CHashLineWriter.h"

#include <cstring>

CHashLineWriter::CHashLineWriter(std::FILE* file) : FFile(file), FBuffer(1 << 20) {}

void CHashLineWriter::LongLine(std::uint32_t hash, std::string_view text) {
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
    Put(hash, text);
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
