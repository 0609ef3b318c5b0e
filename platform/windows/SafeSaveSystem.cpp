#include "SafeSaveSystem.h"

#include "Exception.h"
#include "Utf16.h"

#include <windows.h>

namespace fs = std::filesystem;

namespace SafeSaveSystem {

namespace {
[[noreturn]] void Fail(const std::string& shownTarget, DWORD code) {
    throw Exception("Cannot replace " + shownTarget + ": " + ReasonOfWindowsError(code));
}
} // namespace

bool CreateExclusively(const fs::path& path) {
    // CREATE_NEW fails when anything exists under the name.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

void CheckWritable(const fs::path& target, const std::string& shownTarget) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        Fail(shownTarget, ERROR_ACCESS_DENIED);
    // Opening for writing without truncating changes nothing; it fails as
    // writing in place would (no access, a file another program locked).
    const HANDLE file =
        ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail(shownTarget, ::GetLastError());
    ::CloseHandle(file);
}

void Replace(const fs::path& temp, const fs::path& target, const std::string& shownTarget) {
    // A rename over the target is one step for the file system; ReplaceFileW
    // is not (it moves the old file aside first, and Wine does just that), so
    // the old file's attributes are carried over by hand. Its security stays
    // the folder's, as for any new file there.
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY)) {
        const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        ::SetFileAttributesW(temp.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    // Write-through: the call returns once the rename is on the disk.
    if (!::MoveFileExW(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(shownTarget, ::GetLastError());
}

} // namespace SafeSaveSystem
