#include "CTextReader.h"

#include "Exception.h"
#include "NativeFiles.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
constexpr std::size_t BufferSize = 64 * 1024;
}

CTextReader::CTextReader() : FBuffer(BufferSize) {}

CTextReader::~CTextReader() {
    Close();
}

bool CTextReader::Open(const std::string& path) {
    Close();
    // Opening a folder for reading succeeds on some systems; it is not a file.
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(path), error))
        return false;
    // Binary: a CR before the LF reaches the callers, who take it as blank
    // space, on every system alike (text mode on Windows would also end the
    // file at a Ctrl-Z).
    FFile = OpenFile(path, "rb");
    if (!FFile)
        return false;
    FPath = path;
    FPos = FEnd = 0;
    return true;
}

void CTextReader::Close() {
    if (FFile)
        std::fclose(FFile);
    FFile = nullptr;
    FPos = FEnd = 0;
}

bool CTextReader::Fill() {
    FPos = 0;
    FEnd = 0;
    if (!FFile)
        return false;
    FEnd = std::fread(FBuffer.data(), 1, FBuffer.size(), FFile);
    if (FEnd == 0 && std::ferror(FFile))
        throw Exception("Unable to read file : " + FPath);
    return FEnd != 0;
}

bool CTextReader::ReadLine(std::string_view& line) {
    if (FPos == FEnd && !Fill())
        return false;
    const char* start = FBuffer.data() + FPos;
    if (const void* newline = std::memchr(start, '\n', FEnd - FPos)) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
        line = std::string_view(start, length);
        FPos += length + 1;
        return true;
    }
    FSpill.assign(start, FEnd - FPos);
    FPos = FEnd;
    while (Fill()) {
        start = FBuffer.data();
        if (const void* newline = std::memchr(start, '\n', FEnd)) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
            FSpill.append(start, length);
            FPos = length + 1;
            line = FSpill;
            return true;
        }
        FSpill.append(start, FEnd);
        FPos = FEnd;
    }
    line = FSpill; // last line, not ended by '\n'
    return true;
}

int CTextReader::Peek() {
    if (FPos == FEnd && !Fill())
        return -1;
    return static_cast<unsigned char>(FBuffer[FPos]);
}

int CTextReader::Get() {
    const int c = Peek();
    if (c >= 0)
        ++FPos;
    return c;
}

void CTextReader::SkipSpace() {
    for (;;) {
        if (FPos == FEnd && !Fill())
            return;
        while (FPos < FEnd && IsTextSpace(FBuffer[FPos]))
            ++FPos;
        if (FPos < FEnd)
            return;
    }
}

CTextReader::TWord CTextReader::ReadWord(std::string& word, std::size_t maxLength) {
    SkipSpace();
    word.clear();
    bool tooLong = false;
    bool any = false;
    for (;;) {
        if (FPos == FEnd && !Fill())
            break;
        const std::size_t begin = FPos;
        while (FPos < FEnd && !IsTextSpace(FBuffer[FPos]))
            ++FPos;
        if (FPos > begin) {
            any = true;
            const std::size_t room = maxLength - word.size();
            const std::size_t length = FPos - begin;
            word.append(FBuffer.data() + begin, length < room ? length : room);
            if (length > room)
                tooLong = true;
        }
        if (FPos < FEnd)
            break; // stopped at white space
    }
    if (!any)
        return TWord::End;
    return tooLong ? TWord::TooLong : TWord::Word;
}
