#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The system's part of CReadableFile, one implementation per system
// (ReadableFilePosix.cpp, ...): open a path for binary reading without ever
// waiting, and keep the stream only when the opened object is a regular file.
struct TSystemOpened {
    std::FILE* File = nullptr; // reading from the start; null when refused
    std::uint64_t Size = 0;    // of the opened file
    bool Missing = false;      // nothing at the path, or a link to nothing
    std::string Reason;        // when refused: "it is a FIFO", "Permission denied"
};

TSystemOpened OpenRegularForReading(const std::string& path);
