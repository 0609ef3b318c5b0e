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

// Selects a CBinFile over bytes in memory instead of a file on disk.
struct TInMemory {};
inline constexpr TInMemory InMemory{};

// One open file with unsigned little-endian reads and writes of 1, 2 and 4
// bytes at the current position. Every failure raises EBadFileName,
// EFileError or EEndOfFile; after a failure the object stays valid and its
// stream open until it is destroyed. A short one-byte read is EEndOfFile, a
// short two- or four-byte read EFileError: the quest file messages rely on it.
class CBinFile {
  public:
    // A null path raises EBadFileName, a mode other than bfRead/bfWrite
    // EFileError, and a file that cannot be opened EFileError naming the path
    // and the reason. Reading opens only a regular file of at most 64 MiB
    // (CReadableFile): a folder, device, FIFO or socket is refused with the
    // reason in words ("it is a FIFO"), so that reading never waits on a FIFO
    // nor runs on for ever; writing refuses them too, so that it never
    // truncates a device.
    CBinFile(TBinFileMode mode, const char* path);
    CBinFile(TBinFileMode mode, const std::string& path) : CBinFile(mode, path.c_str()) {}
    // The same operations over memory: bfRead reads bytes as if they were the
    // file's content; bfWrite starts empty (only the room bytes has is kept,
    // to write into without growing) and collects what is written, Bytes()
    // giving it. Reads, seeks and their failures
    // behave exactly as on a file: a write after a seek beyond the end fills
    // the gap with zeros, as a file would.
    CBinFile(TBinFileMode mode, TInMemory, std::vector<std::uint8_t> bytes = {});
    ~CBinFile();
    CBinFile(const CBinFile&) = delete;
    CBinFile& operator=(const CBinFile&) = delete;

    void Seek(std::int32_t offset);
    std::int32_t Position();

    // The common case, a field within the buffered bytes, is inline: a quest
    // is read a field at a time.
    std::uint8_t ReadByte() {
        if (FReading && FNext < FEnd)
            return FBuffer[FNext++];
        return ReadByteSlow();
    }
    std::uint16_t ReadShort() {
        if (FReading && FEnd - FNext >= 2) {
            const unsigned char* b = FBuffer.data() + FNext;
            FNext += 2;
            return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        }
        return ReadShortSlow();
    }
    std::uint32_t ReadLong() {
        if (FReading && FEnd - FNext >= 4) {
            const unsigned char* b = FBuffer.data() + FNext;
            FNext += 4;
            return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                   (static_cast<std::uint32_t>(b[2]) << 16) |
                   (static_cast<std::uint32_t>(b[3]) << 24);
        }
        return ReadLongSlow();
    }
    void ReadBlock(void* destination, std::size_t count);

    // Every byte from the position to the end of the file (none when the
    // position is at or beyond the end).
    std::vector<std::uint8_t> ReadToEnd();

    void WriteByte(std::uint8_t value);
    void WriteShort(std::uint16_t value);
    void WriteLong(std::uint32_t value);
    void WriteBlock(const void* source, std::size_t count);

    // Flushes what was written to the disk and closes the stream, raising
    // EFileError if any of it fails; the destructor closes silently. Nothing
    // to do in memory.
    void Close();

    // Bytes of the file opened for reading, as it was when opened (0 for the
    // other modes).
    std::uint64_t ReadSize() const { return FReadSize; }

    // What was written in memory so far (empty for a file).
    const std::vector<std::uint8_t>& Bytes() const { return FWritten; }
    // Hands the written bytes over, leaving none.
    std::vector<std::uint8_t> TakeBytes() { return std::move(FWritten); }

  private:
    std::uint8_t ReadByteSlow();
    std::uint16_t ReadShortSlow();
    std::uint32_t ReadLongSlow();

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
    std::uint64_t FReadSize = 0;

    // In memory: FBuffer holds the whole content to read (FBufferStart 0), or
    // FWritten collects the writes at FWritePosition.
    bool FInMemory = false;
    long FBeyondEnd = 0; // how far a memory read was sought past the end
    std::vector<std::uint8_t> FWritten;
    std::size_t FWritePosition = 0;
};
