#pragma once

#include <string>
#include <vector>

// One entry of a check: a quest file to read, or a path whose folder could not
// be searched, with the reason in Problem.
struct TQuestPath {
    std::string Path;
    std::string Problem;
};

// True for file names that end in ".qbn", in any case.
bool HasQuestExtension(const std::string& path);

// Expands the paths given on the command line: a folder is searched
// recursively for files whose names end in ".qbn" (any case); anything else is
// taken as a quest file as given, so that a missing or unreadable one is
// reported by reading it. The result is sorted by path, each path once.
std::vector<TQuestPath> FindQuestFiles(const std::vector<std::string>& paths);
