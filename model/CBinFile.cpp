#include "CBinFile.h"

#include "QBNExceptions.h"

#include <cerrno>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define LANTERN_HAVE_FSYNC 1
#endif

// A CBinFile is used by one thread at a time, so the stream's lock is not
// needed; reading a quest is a read call per field, and taking the lock for
// each one costs more than the reading itself.
namespace {
#if defined(__GLIBC__)
inline int GetByte(std::FILE* f) {
    return getc_unlocked(f);
}
inline std::size_t ReadBytes(void* to, std::size_t n, std::FILE* f) {
    return fread_unlocked(to, 1, n, f);
}
#else
inline int GetByte(std::FILE* f) {
    return std::fgetc(f);
}
inline std::size_t ReadBytes(void* to, std::size_t n, std::FILE* f) {
    return std::fread(to, 1, n, f);
}
#endif
} // namespace

CBinFile::CBinFile(TBinFileMode mode, const char* path) {
    if (!path)
        throw EBadFileName();
    if (mode != bfRead && mode != bfWrite)
        throw EFileError();
    FStream = std::fopen(path, mode == bfRead ? "rb" : "wb");
    if (!FStream) {
        const int reason = errno;
        throw EFileError(std::string("Cannot open \"") + path +
                         "\": " + std::generic_category().message(reason));
    }
}

CBinFile::~CBinFile() {
    if (FStream)
        std::fclose(FStream);
}

void CBinFile::Seek(std::int32_t offset) {
    if (std::fseek(FStream, offset, SEEK_SET) != 0)
        throw EFileError();
}

std::int32_t CBinFile::Position() {
    long position = std::ftell(FStream);
    if (position < 0)
        throw EFileError();
    return static_cast<std::int32_t>(position);
}

std::uint8_t CBinFile::ReadByte() {
    int c = GetByte(FStream);
    if (c == EOF)
        throw EEndOfFile();
    return static_cast<std::uint8_t>(c);
}

std::uint16_t CBinFile::ReadShort() {
    unsigned char b[2];
    if (ReadBytes(b, 2, FStream) != 2)
        throw EFileError();
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t CBinFile::ReadLong() {
    unsigned char b[4];
    if (ReadBytes(b, 4, FStream) != 4)
        throw EFileError();
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void CBinFile::ReadBlock(void* destination, std::size_t count) {
    if (ReadBytes(destination, count, FStream) != count)
        throw EEndOfFile();
}

std::vector<std::uint8_t> CBinFile::ReadToEnd() {
    std::vector<std::uint8_t> bytes;
    unsigned char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, FStream)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    if (std::ferror(FStream))
        throw EFileError();
    return bytes;
}

void CBinFile::WriteByte(std::uint8_t value) {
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
    if (std::fwrite(source, 1, count, FStream) != count)
        throw EFileError();
}

void CBinFile::Close() {
    if (!FStream)
        return;
    bool ok = std::fflush(FStream) == 0;
#ifdef LANTERN_HAVE_FSYNC
    ok = ok && ::fsync(fileno(FStream)) == 0;
#endif
    ok = std::fclose(FStream) == 0 && ok;
    FStream = nullptr;
    if (!ok)
        throw EFileError();
}
