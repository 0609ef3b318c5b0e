#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The one way the programs open a file to read: HashList.hld, CodeList.dat,
// the ini file, update files, quest files, help pages.
//
// Only a regular file is read, after following links. A FIFO, socket, device
// or folder is refused with the reason in words ("it is a FIFO"): reading one
// would wait for a writer for ever or never reach an end. The check is made on
// the opened descriptor, and the opening itself never waits, so a path
// swapped between a look and the opening cannot slip through. A file larger
// than the reader's limit for its kind is refused before any of it is read.

// Longest line, in bytes without its line end, that a line-based reader takes
// from any of the programs' text files: far above any real line (a hash
// string has at most 99 bytes, an ini line holds a path), far below memory.
constexpr std::size_t MaxTextLineLength = 64 * 1024;

constexpr std::uint64_t MiB = 1024 * 1024;

class CReadableFile {
  public:
    enum class TState {
        Closed,   // nothing opened yet, or released
        Open,     // File() reads the file from its start
        Missing,  // nothing at the path (also a link to nothing)
        Refused,  // not a regular file, or the system would not open it
        TooLarge, // a regular file larger than the limit
    };

    CReadableFile() = default;
    // Opens path for binary reading if it is a regular file of at most
    // maxSize bytes; State() and Reason() tell otherwise.
    CReadableFile(const std::string& path, std::uint64_t maxSize);
    ~CReadableFile();
    CReadableFile(CReadableFile&& other) noexcept;
    CReadableFile& operator=(CReadableFile&& other) noexcept;
    CReadableFile(const CReadableFile&) = delete;
    CReadableFile& operator=(const CReadableFile&) = delete;

    TState State() const { return FState; }
    bool IsOpen() const { return FState == TState::Open; }
    std::FILE* File() const { return FFile; }
    // The file's size when it was opened.
    std::uint64_t Size() const { return FSize; }
    // Why the file is not open, in words beginning in lower case: "it is a
    // FIFO", "it is a folder", "it is larger than 1 MiB", or the system's
    // reason ("No such file or directory", "Permission denied").
    const std::string& Reason() const { return FReason; }

    // Hands the open stream over to the caller, who closes it.
    std::FILE* Release();
    void Close();

  private:
    TState FState = TState::Closed;
    std::FILE* FFile = nullptr;
    std::uint64_t FSize = 0;
    std::string FReason;
};

// The whole content of a file opened as above: Open when it was read to its
// end, else the state that stopped it, with the reason (TooLarge also for a
// file that grew past the limit while read, Refused for a read error).
CReadableFile::TState ReadWholeFile(const std::string& path, std::uint64_t maxSize,
                                    std::string& content, std::string& reason);

// A reason as a sentence of its own: "it is a FIFO" gives "It is a FIFO.".
std::string ReasonSentence(const std::string& reason);

// A size limit in words: "256 MiB", or "1000 bytes" when not whole MiB.
std::string SizeInWords(std::uint64_t bytes);
