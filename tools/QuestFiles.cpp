#include "QuestFiles.h"

#include "NativeFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool HasQuestExtension(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".qbn";
}

namespace {

// Every entry whose name ends in ".qbn" is a quest file to check, unless it is
// a folder: a FIFO, a device or a link to nothing then fails its check by
// name instead of being passed over while the run reports success. A
// subfolder that cannot be searched is a failed entry of its own.
void SearchFolder(const fs::path& folder, std::vector<TQuestPath>& found) {
    std::error_code error;
    fs::directory_iterator walk(folder, error);
    for (const fs::directory_iterator end; !error && walk != end; walk.increment(error)) {
        std::error_code typeError;
        // Linked folders are not followed, so a link loop cannot trap the search.
        if (walk->is_directory(typeError) && !walk->is_symlink(typeError)) {
            SearchFolder(walk->path(), found);
            continue;
        }
        const std::string path = Utf8FromPath(walk->path());
        if (HasQuestExtension(path) && !walk->is_directory(typeError))
            found.push_back({path, {}});
    }
    if (error)
        found.push_back({Utf8FromPath(folder), "Cannot search folder: " + error.message()});
}

} // namespace

std::vector<TQuestPath> FindQuestFiles(const std::vector<std::string>& paths) {
    std::vector<TQuestPath> found;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(PathFromUtf8(path), error))
            SearchFolder(PathFromUtf8(path), found);
        else
            found.push_back({path, {}});
    }
    // A file given by name and found in a folder given too is listed once,
    // whichever separators each was written with.
    std::stable_sort(found.begin(), found.end(), [](const TQuestPath& a, const TQuestPath& b) {
        return ComparablePath(a.Path) < ComparablePath(b.Path);
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const TQuestPath& a, const TQuestPath& b) {
                                return ComparablePath(a.Path) == ComparablePath(b.Path) &&
                                       a.Problem == b.Problem;
                            }),
                found.end());
    return found;
}
