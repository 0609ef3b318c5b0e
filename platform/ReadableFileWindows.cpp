#include "ReadableFileSystem.h"

#include "windows/Utf16.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

TSystemOpened Failed(DWORD code) {
    TSystemOpened result;
    result.Missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    result.Reason = ReasonOfWindowsError(code);
    return result;
}

TSystemOpened Refused(const char* reason) {
    TSystemOpened result;
    result.Reason = reason;
    return result;
}

const char* TypeReason(DWORD type) {
    switch (type) {
    case FILE_TYPE_PIPE:
        return "it is a FIFO";
    case FILE_TYPE_CHAR:
        return "it is a device";
    default:
        return "it is not a regular file";
    }
}

} // namespace

TSystemOpened OpenRegularForReading(const std::string& path) {
    const std::wstring wide = Utf16FromUtf8(path);
    // A look first: a folder does not open as a file, and a device name
    // ("NUL", "COM1") is better not opened at all.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Failed(::GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refused("it is a folder");

    // Others may go on reading, writing or renaming the file meanwhile, as on
    // POSIX; the type that counts is that of the handle opened.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failed(::GetLastError());
    const DWORD type = ::GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (type != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)) {
        ::CloseHandle(handle);
        return Refused(TypeReason(type));
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::CloseHandle(handle);
        return Refused("it is a folder");
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return Refused("it is not a regular file");
    }
    std::FILE* file = ::_fdopen(fd, "rb");
    if (!file) {
        ::_close(fd);
        return Refused("it is not a regular file");
    }
    TSystemOpened result;
    result.File = file;
    result.Size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return result;
}
