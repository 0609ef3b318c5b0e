#include "NativeFiles.h"

#include "Utf16.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    // A narrow string would be read in the ANSI code page.
    return std::filesystem::path(Utf16FromUtf8(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return Utf8FromUtf16(path.native());
}

std::string ComparablePath(const std::string& utf8Path) {
    std::string comparable = utf8Path;
    for (char& c : comparable)
        if (c == '/')
            c = '\\';
    return comparable;
}

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
    return ::_wfopen(Utf16FromUtf8(utf8Path).c_str(), Utf16FromUtf8(mode).c_str());
}

bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0)
        return false;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle)) {
        errno = EIO;
        return false;
    }
    return true;
}

void StartWriteBack(std::FILE* file) {
    // The system writes back on its own; FlushFileBuffers waits for it all.
    (void)std::fflush(file);
}
