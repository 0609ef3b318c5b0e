/*
 * Moves bytes between the caller and one of two back ends, a C stream or a vector in memory, fixed
 * when the object is built. Reads are served from FBuffer between FNext and FEnd; when the inline
 * readers find too little there they fall to the Slow methods, and those to Take, which refills
 * from the stream or stops where the memory content ends. Writes bypass that buffer and go to the
 * stream or into FWritten. Wider values are put together by shifts, so the host's byte order plays
 * no part.
 */
#include "CBinFile.h"

#include "NativeFiles.h"
#include "QBNExceptions.h"
#include "ReadableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
constexpr std::size_t ReadBufferSize = 64 * 1024;
// Sections lie within the first 64 KiB; anything far beyond is no quest.
constexpr std::uint64_t MaxReadSize = 64 * MiB;

// Writing refuses what reading refuses, in the same words.
void RefuseNonRegular(const char* path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto status = fs::status(PathFromUtf8(path), error);
    // A path that is missing or cannot be examined passes, leaving the open that follows to create
    // it or report why not.
    if (error || !fs::exists(status) || fs::is_regular_file(status))
        return;
    const char* reason = fs::is_directory(status) ? "it is a folder"
                         : fs::is_fifo(status)    ? "it is a FIFO"
                         : fs::is_socket(status)  ? "it is a socket"
                         : fs::is_character_file(status) || fs::is_block_file(status)
                             ? "it is a device"
                             : "it is not a regular file";
    throw EFileError(std::string("Cannot open \"") + path + "\": " + reason);
}
} // namespace

CBinFile::CBinFile(TBinFileMode mode, const char* path) {
    if (!path)
        throw EBadFileName();
    if (mode != bfRead && mode != bfWrite)
        throw EFileError();
    FReading = mode == bfRead;
    if (FReading) {
        CReadableFile file(path, MaxReadSize);
        if (!file.IsOpen())
            throw EFileError(std::string("Cannot open \"") + path + "\": " + file.Reason());
        FReadSize = file.Size();
        FStream = file.Release();
        return;
    }
    // Must come before the open: opening a FIFO for writing can block until a reader appears.
    RefuseNonRegular(path);
    FStream = OpenFile(path, "wb");
    if (!FStream) {
        // Saved first, because building the message allocates and may change errno.
        const int reason = errno;
        throw EFileError(std::string("Cannot open \"") + path +
                         "\": " + std::generic_category().message(reason));
    }
}

CBinFile::CBinFile(TBinFileMode mode, TInMemory, std::vector<std::uint8_t> bytes)
    : FInMemory(true) {
    if (mode != bfRead && mode != bfWrite)
        throw EFileError();
    FReading = mode == bfRead;
    if (FReading) {
        FBuffer = std::move(bytes);
        FEnd = FBuffer.size();
    } else {
        FWritten = std::move(bytes);
        FWritten.clear();
    }
}

CBinFile::~CBinFile() {
    if (FStream)
        std::fclose(FStream);
}

void CBinFile::Seek(std::int32_t offset) {
    if (FInMemory) {
        if (offset < 0)
            throw EFileError();
        const auto at = static_cast<std::size_t>(offset);
        if (FReading) {
            // With 10 bytes held, Seek(12) sets FNext to 10 and FBeyondEnd to 2: Position still
            // answers 12, and the next read finds nothing left.
            FNext = std::min(at, FEnd);
            FBeyondEnd = static_cast<long>(at - FNext);
        } else {
            FWritePosition = at;
        }
        return;
    }
    // A target inside the buffer only moves FNext. The stream itself stays just after the buffered
    // bytes, where the next refill must start. The end counts as inside: FNext then equals FEnd
    // and the next read refills.
    if (FReading && offset >= FBufferStart && offset <= FBufferStart + static_cast<long>(FEnd)) {
        FNext = static_cast<std::size_t>(offset - FBufferStart);
        return;
    }
    if (std::fseek(FStream, offset, SEEK_SET) != 0)
        throw EFileError();
    FBufferStart = offset;
    // Emptying the buffer forces the next read to fetch from the new offset instead of serving
    // stale bytes.
    FNext = FEnd = 0;
}

std::int32_t CBinFile::Position() {
    if (FInMemory)
        return static_cast<std::int32_t>(FReading ? static_cast<long>(FNext) + FBeyondEnd
                                                  : static_cast<long>(FWritePosition));
    // ftell would give the end of the read-ahead, not the byte the caller reads next.
    if (FReading)
        return static_cast<std::int32_t>(FBufferStart + static_cast<long>(FNext));
    long position = std::ftell(FStream);
    if (position < 0)
        throw EFileError();
    return static_cast<std::int32_t>(position);
}

// A short result means the end or a stream error alike; ReadToEnd tells them apart with ferror.
std::size_t CBinFile::Take(unsigned char* destination, std::size_t count) {
    std::size_t taken = 0;
    while (taken < count) {
        if (FNext == FEnd) {
            if (FInMemory)
                break;
            if (FBuffer.empty())
                FBuffer.resize(ReadBufferSize);
            // Steps over the used-up block while FEnd still holds its length. The first fill adds
            // 0.
            FBufferStart += static_cast<long>(FEnd);
            FNext = 0;
            FEnd = std::fread(FBuffer.data(), 1, FBuffer.size(), FStream);
            if (FEnd == 0)
                break;
        }
        std::size_t n = std::min(count - taken, FEnd - FNext);
        std::memcpy(destination + taken, FBuffer.data() + FNext, n);
        FNext += n;
        taken += n;
    }
    return taken;
}

// Past the buffered bytes: refill, or fail as the stream would.
std::uint8_t CBinFile::ReadByteSlow() {
    unsigned char b;
    if (!FReading || Take(&b, 1) != 1)
        throw EEndOfFile();
    return b;
}

// Also serves a field split across two fills: with one byte left in the buffer, Take copies it,
// refills and copies the second. Bytes 34 12 give 0x1234.
std::uint16_t CBinFile::ReadShortSlow() {
    unsigned char b[2];
    if (!FReading || Take(b, 2) != 2)
        throw EFileError();
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t CBinFile::ReadLongSlow() {
    unsigned char b[4];
    if (!FReading || Take(b, 4) != 4)
        throw EFileError();
    // Each byte is widened before its shift, since a high byte shifted by 24 as a plain int could
    // reach the sign bit.
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void CBinFile::ReadBlock(void* destination, std::size_t count) {
    if (!FReading || Take(static_cast<unsigned char*>(destination), count) != count)
        throw EEndOfFile();
}

std::vector<std::uint8_t> CBinFile::ReadToEnd() {
    if (!FReading)
        throw EFileError();
    // What is already buffered goes first and is then marked as read, so the loop below continues
    // from the stream without repeating it.
    std::vector<std::uint8_t> bytes(FBuffer.begin() + static_cast<std::ptrdiff_t>(FNext),
                                    FBuffer.begin() + static_cast<std::ptrdiff_t>(FEnd));
    FNext = FEnd;
    unsigned char chunk[4096];
    std::size_t got;
    while ((got = Take(chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    if (FStream && std::ferror(FStream))
        throw EFileError();
    return bytes;
}

void CBinFile::WriteByte(std::uint8_t value) {
    if (FInMemory) {
        WriteBlock(&value, 1);
        return;
    }
    if (std::fputc(value, FStream) == EOF)
        throw EFileError();
}

void CBinFile::WriteShort(std::uint16_t value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value & 0xFF),
                                static_cast<unsigned char>(value >> 8)};
    WriteBlock(b, 2);
}

void CBinFile::WriteLong(std::uint32_t value) {
    const unsigned char b[4] = {
        static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF),
        static_cast<unsigned char>((value >> 16) & 0xFF), static_cast<unsigned char>(value >> 24)};
    WriteBlock(b, 4);
}

void CBinFile::WriteBlock(const void* source, std::size_t count) {
    if (FInMemory) {
        if (FReading)
            throw EFileError();
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        // The position equals the size when nothing was sought, so sequential writes take this
        // short path.
        if (FWritePosition == FWritten.size()) {
            // Appending, as a quest is written.
            FWritten.insert(FWritten.end(), bytes, bytes + count);
            FWritePosition += count;
            return;
        }
        const std::size_t end = FWritePosition + count;
        // With 4 bytes held and the position at 6, writing 2 makes end 8: bytes 4 and 5 become
        // zero and the data lands at 6. An overwrite inside the content leaves the size alone.
        if (FWritten.size() < end)
            FWritten.resize(end, 0);
        // memcpy does not accept a null source even for zero bytes.
        if (count > 0)
            std::memcpy(FWritten.data() + FWritePosition, source, count);
        FWritePosition = end;
        return;
    }
    if (std::fwrite(source, 1, count, FStream) != count)
        throw EFileError();
}

void CBinFile::Close() {
    if (!FStream)
        return;
    bool ok = FlushToDisk(FStream);
    // fclose stands before the && so that it runs even after a failed flush. FStream is cleared
    // before the throw, or the destructor would close the stream twice.
    ok = std::fclose(FStream) == 0 && ok;
    FStream = nullptr;
    if (!ok)
        throw EFileError();
}
