/*
 * Works out where the program and its data files are. Every lookup starts from ExecutablePath,
 * cuts it down to a folder, and tries that folder before the installed share folder. Nothing is
 * cached, so a path recorded later changes all later answers.
 */
#include "AppPath.h"

#include "NativeFiles.h"
#include "Process.h"

#include <filesystem>
#include <system_error>

namespace {
// Shared by the whole process without a lock, so it should be set before other threads ask for
// paths.
std::string RecordedPath;
}

void SetExecutablePath(const std::string& path) {
    RecordedPath = path;
}

std::string ExecutablePath() {
    if (!RecordedPath.empty())
        return RecordedPath;
    return SystemExecutablePath();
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
    // Keeps the separator, so callers can append a file name directly.
    return path.substr(0, last + 1);
}

std::string InstalledDataFolder() {
    const std::string folder = ExecutableFolder();
    if (folder.empty())
        return {};
    // The empty last part keeps a separator at the end; ".." is resolved by text alone, without
    // following links.
    std::filesystem::path share =
        (PathFromUtf8(folder) / ".." / "share" / "lantern" / "").lexically_normal();
    return Utf8FromPath(share);
}

std::string DataFilePath(const std::string& name) {
    const std::string beside = ExecutableFolder() + name;
    // With an error code, exists reports a failed check as false and does not throw.
    std::error_code error;
    if (std::filesystem::exists(PathFromUtf8(beside), error))
        return beside;
    const std::string installed = InstalledDataFolder();
    if (!installed.empty() && std::filesystem::exists(PathFromUtf8(installed + name), error))
        return installed + name;
    return beside;
}

std::string DataFolder() {
    const auto holdsData = [](const std::string& folder) {
        std::error_code error;
        return std::filesystem::exists(PathFromUtf8(folder + "HashList.hld"), error) ||
               std::filesystem::exists(PathFromUtf8(folder + "CodeList.dat"), error);
    };
    const std::string beside = ExecutableFolder();
    if (holdsData(beside))
        return beside;
    const std::string installed = InstalledDataFolder();
    if (!installed.empty() && holdsData(installed))
        return installed;
    return beside;
}
