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
// recursively (not through linked folders) for entries whose names end in
// ".qbn" (any case) other than folders; anything else is taken as a quest file
// as given, so that a missing, unreadable or irregular one (a FIFO, a broken
// link) is reported by reading it. A folder that cannot be searched is an
// entry with its Problem. The result is sorted by path, each path once.
std::vector<TQuestPath> FindQuestFiles(const std::vector<std::string>& paths);
