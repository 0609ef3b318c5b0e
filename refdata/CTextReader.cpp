/*
 * Reads an opened file through one buffer, as lines, as words, byte by byte or as the whole
 * remainder. Every reading call consumes from FPos up to FEnd and calls Fill only once the two
 * meet, so the styles share one position in the file. The line bookkeeping is less uniform:
 * ReadLine and SkipSpace count newlines, while Get and ReadRest do not.
 */
#include "CTextReader.h"

#include "Exception.h"

#include <cstring>

namespace {
// A line that fits in one buffer is never too long, so the check costs only
// the lines that cross a buffer boundary.
constexpr std::size_t BufferSize = 64 * 1024;
// A line whose '\n' lies in the same buffer has at most BufferSize - 1 bytes, which is why
// ReadLine's first branch needs no length check.
static_assert(BufferSize <= MaxTextLineLength + 1);
} // namespace

CTextReader::CTextReader() : FBuffer(BufferSize) {}

CTextReader::~CTextReader() {
    Close();
}

// The previous file is closed first, so a failed Open leaves nothing to read. The reason is stored
// before the size check raises, and Release hands the handle to this reader, whose Close ends it.
bool CTextReader::Open(const std::string& path, const TTextFileKind& kind) {
    Close();
    CReadableFile file(path, kind.MaxSize);
    FMissing = file.State() == CReadableFile::TState::Missing;
    FRefusal = file.Reason();
    if (file.State() == CReadableFile::TState::TooLarge)
        throw Exception(kind.Damaged + " " + ReasonSentence(file.Reason()));
    if (!file.IsOpen())
        return false;
    FSize = file.Size();
    FFile = file.Release();
    FPath = path;
    FDamaged = kind.Damaged;
    FPos = FEnd = 0;
    FNewlines = FBase = FLineStart = 0;
    return true;
}

void CTextReader::Close() {
    if (FFile)
        std::fclose(FFile);
    FFile = nullptr;
    FPos = FEnd = 0;
}

// Call it only with the buffer used up: FBase moves on by the whole of FEnd. Bytes read before an
// error are still delivered; the error raises when a read yields none.
bool CTextReader::Fill() {
    FBase += FEnd;
    FPos = 0;
    FEnd = 0;
    if (!FFile)
        return false;
    FEnd = std::fread(FBuffer.data(), 1, FBuffer.size(), FFile);
    if (FEnd == 0 && std::ferror(FFile))
        throw Exception("Unable to read file : " + FPath);
    return FEnd != 0;
}

void CTextReader::LineTooLong() const {
    LineTooLongAt(FNewlines + 1);
}

void CTextReader::LineTooLongAt(std::uint64_t lineNumber) const {
    throw Exception(FDamaged + " Line " + std::to_string(lineNumber) + " is longer than " +
                    std::to_string(MaxTextLineLength) + " bytes.");
}

void CTextReader::ReadRest(std::string& content) {
    content.append(FBuffer.data() + FPos, FEnd - FPos);
    FPos = FEnd;
    while (Fill()) {
        content.append(FBuffer.data(), FEnd);
        FPos = FEnd;
    }
}

// FLineStart is moved only by SkipSpace, so the length is meaningful for word reading alone. With
// FBase 65536, FPos 10 and FLineStart 65000 the line has 546 bytes so far.
void CTextReader::CheckLineLength() const {
    if (FBase + FPos - FLineStart > MaxTextLineLength)
        LineTooLong();
}

bool CTextReader::ReadLine(std::string_view& line) {
    if (FPos == FEnd && !Fill())
        return false;
    const char* start = FBuffer.data() + FPos;
    if (const void* newline = std::memchr(start, '\n', FEnd - FPos)) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
        line = std::string_view(start, length);
        FPos += length + 1;
        ++FNewlines;
        return true;
    }
    // The next Fill overwrites the buffer, so the line's beginning is saved first. With 100 bytes
    // left here and '\n' at index 50 of the next buffer, the line has 150 bytes and FPos becomes
    // 51.
    FSpill.assign(start, FEnd - FPos);
    FPos = FEnd;
    while (Fill()) {
        start = FBuffer.data();
        const void* newline = std::memchr(start, '\n', FEnd);
        const std::size_t length =
            newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : FEnd;
        if (FSpill.size() + length > MaxTextLineLength)
            LineTooLong();
        FSpill.append(start, length);
        if (newline) {
            FPos = length + 1;
            ++FNewlines;
            line = FSpill;
            return true;
        }
        FPos = FEnd;
    }
    line = FSpill; // last line, not ended by '\n'
    return true;
}

int CTextReader::Peek() {
    if (FPos == FEnd && !Fill())
        return -1;
    // Unsigned, so that a byte 0xFF gives 255 and not the -1 of the end.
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
        CheckLineLength();
        if (FPos == FEnd && !Fill())
            return;
        while (FPos < FEnd && IsTextSpace(FBuffer[FPos])) {
            if (FBuffer[FPos] == '\n') {
                ++FNewlines;
                FLineStart = FBase + FPos + 1;
            }
            ++FPos;
        }
        if (FPos < FEnd)
            return CheckLineLength();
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
        CheckLineLength();
        if (FPos > begin) {
            any = true;
            // A word may arrive in pieces, and room is what earlier ones left. With maxLength 5,
            // "abc" then "defg" leaves room 2: "abcde" is kept and TooLong reported.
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

std::string WithReason(std::string message, const CTextReader& reader, const char* separator) {
    if (!reader.Missing()) {
        message += separator;
        message += ReasonSentence(reader.Refusal());
    }
    return message;
}
