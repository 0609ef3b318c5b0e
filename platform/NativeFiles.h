#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// Paths are UTF-8 text throughout the programs. These turn them into the
// system's own form where a file is opened or a folder walked (UTF-16 on
// Windows, the bytes as they are elsewhere), and back.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// std::fopen for a UTF-8 path. Modes as fopen's; a "b"-less mode is a text
// mode, which on Windows writes "\n" as CR LF.
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);

// Flushes the stream and has the system put the file's data on the disk
// (fsync, FlushFileBuffers). False with errno set when either fails.
bool FlushToDisk(std::FILE* file);

// How the lines of a text file this system creates end: CR LF on Windows,
// LF elsewhere.
std::string_view NativeLineEnd();
