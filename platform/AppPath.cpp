#include "AppPath.h"

#include <filesystem>
#include <system_error>

namespace {
std::string RecordedPath;
}

void SetExecutablePath(const std::string& path) {
    RecordedPath = path;
}

std::string ExecutablePath() {
    if (!RecordedPath.empty())
        return RecordedPath;
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.string();
    return {};
}

std::string ExecutableFolder() {
    std::string path = ExecutablePath();
    auto last = path.find_last_of(PathSeparator());
#ifdef _WIN32
    // Windows accepts either separator.
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && (last == std::string::npos || slash > last))
        last = slash;
#endif
    if (last == std::string::npos)
        return {};
    return path.substr(0, last + 1);
}
