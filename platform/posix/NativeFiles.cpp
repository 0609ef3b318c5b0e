#include "NativeFiles.h"

#include <fcntl.h>
#include <unistd.h>

// The system takes paths as bytes; UTF-8 passes through unchanged, and so
// does a name that is not valid UTF-8.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.string();
}

std::string ComparablePath(const std::string& utf8Path) {
    return utf8Path;
}

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
    return std::fopen(utf8Path.c_str(), mode);
}

bool FlushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
}

void StartWriteBack(std::FILE* file) {
    if (std::fflush(file) != 0)
        return;
#ifdef SYNC_FILE_RANGE_WRITE
    // Starts write-back of the dirty pages, waiting for none of them.
    (void)::sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}
