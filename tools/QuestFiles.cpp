#include "QuestFiles.h"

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

void SearchFolder(const fs::path& folder, std::vector<TQuestPath>& found) {
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          error);
    const fs::recursive_directory_iterator end;
    for (; !error && walk != end; walk.increment(error)) {
        const std::string path = walk->path().string();
        std::error_code typeError;
        // is_regular_file follows a symbolic link to the file it names.
        if (HasQuestExtension(path) && walk->is_regular_file(typeError))
            found.push_back({path, {}});
    }
    if (error)
        found.push_back({folder.string(), "Cannot search folder: " + error.message()});
}

} // namespace

std::vector<TQuestPath> FindQuestFiles(const std::vector<std::string>& paths) {
    std::vector<TQuestPath> found;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error))
            SearchFolder(path, found);
        else
            found.push_back({path, {}});
    }
    std::sort(found.begin(), found.end(),
              [](const TQuestPath& a, const TQuestPath& b) { return a.Path < b.Path; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const TQuestPath& a, const TQuestPath& b) {
                                return a.Path == b.Path && a.Problem == b.Problem;
                            }),
                found.end());
    return found;
}
