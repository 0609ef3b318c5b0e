#pragma once

#include "QuestFiles.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What checking one quest file found.
struct TCheckResult {
    std::string Path;
    bool Ok = false;
    // "OK", or the message of the exception that stopped the reading: the
    // text the editor shows when it refuses the file.
    std::string Message;
    // The boxes the model showed while reading it ("caption: text"), such as
    // the symbol-table warning.
    std::vector<std::string> Warnings;
};

// Reads one quest file as the editor opens it, its warnings kept in its
// result.
TCheckResult CheckQuestFile(const TQuestPath& file);

// Checks the files on jobs threads (0: one per core) and hands each result to
// report on the calling thread, in the order of files, as soon as it and all
// results before it are known. Returns how many failed.
std::size_t CheckQuestFiles(const std::vector<TQuestPath>& files, unsigned jobs,
                            const std::function<void(const TCheckResult&)>& report);
