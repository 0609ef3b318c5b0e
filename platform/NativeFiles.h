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

// A path's text as the system compares names, for sorting and for finding
// the same file given twice: on Windows "/" and "\\" are one separator.
std::string ComparablePath(const std::string& utf8Path);

// std::fopen for a UTF-8 path. Modes as fopen's; use "b" modes: a text mode
// on Windows writes "\n" as CR LF and ends reading at a Ctrl-Z.
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);

// Flushes the stream and has the system put the file's data on the disk
// (fsync, FlushFileBuffers). False with errno set when either fails.
bool FlushToDisk(std::FILE* file);

// Hands what is written so far to the system and, where it can, has it start
// putting that on the disk now, without waiting: a large save then overlaps
// its disk writes with its own work, and FlushToDisk at the end waits only
// for the rest. Changes nothing a reader sees; failures show at FlushToDisk.
void StartWriteBack(std::FILE* file);
