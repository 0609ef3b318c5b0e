#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Open modes, passed as a small integer.
using TBinFileMode = int;
constexpr TBinFileMode bfRead = 0;  // existing file, binary reading
constexpr TBinFileMode bfWrite = 1; // created or truncated, binary writing

// One open file with unsigned little-endian reads and writes of 1, 2 and 4
// bytes at the current position. Every failure raises EBadFileName,
// EFileError or EEndOfFile; after a failure the object stays valid and its
// stream open until it is destroyed. A short one-byte read is EEndOfFile, a
// short two- or four-byte read EFileError: the quest file messages rely on it.
class CBinFile {
  public:
    // A null path raises EBadFileName, a mode other than bfRead/bfWrite
    // EFileError, and a file that cannot be opened EFileError naming the path
    // and the system's reason.
    CBinFile(TBinFileMode mode, const char* path);
    CBinFile(TBinFileMode mode, const std::string& path) : CBinFile(mode, path.c_str()) {}
    ~CBinFile();
    CBinFile(const CBinFile&) = delete;
    CBinFile& operator=(const CBinFile&) = delete;

    void Seek(std::int32_t offset);
    std::int32_t Position();

    std::uint8_t ReadByte();
    std::uint16_t ReadShort();
    std::uint32_t ReadLong();
    void ReadBlock(void* destination, std::size_t count);

    // Every byte from the position to the end of the file (none when the
    // position is at or beyond the end).
    std::vector<std::uint8_t> ReadToEnd();

    void WriteByte(std::uint8_t value);
    void WriteShort(std::uint16_t value);
    void WriteLong(std::uint32_t value);
    void WriteBlock(const void* source, std::size_t count);

    // Flushes what was written to the disk and closes the stream, raising
    // EFileError if any of it fails; the destructor closes silently.
    void Close();

  private:
    // Copies up to count bytes from the read buffer, refilling it as needed;
    // returns how many were available.
    std::size_t Take(unsigned char* destination, std::size_t count);

    std::FILE* FStream = nullptr;
    // Reading goes through a buffer of our own: a quest is read a field of one
    // to four bytes at a time, which a library call per field makes slow.
    bool FReading = false;
    std::vector<unsigned char> FBuffer;
    std::size_t FNext = 0; // next unread byte in FBuffer
    std::size_t FEnd = 0;  // bytes held in FBuffer
    long FBufferStart = 0; // file offset of FBuffer[0]
};
