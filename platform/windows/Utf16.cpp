/*
 * Converts text between UTF-8 and UTF-16 and words Windows error codes as UTF-8 messages. Each
 * conversion calls the system twice, first to measure the result and then to fill a string of that
 * size. Common file errors take the C library's wording; other codes get the system's message,
 * which goes through the UTF-16 conversion.
 */
#include "Utf16.h"

#include <cerrno>
#include <system_error>
#include <windows.h>

std::wstring Utf16FromUtf8(std::string_view utf8) {
    // The system call rejects a length of zero, so empty input is answered here.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // With an explicit size the view needs no terminating zero, and none is counted in the result.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromUtf16(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int size = static_cast<int>(utf16.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string WindowsErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast; LocalFree
    // must release it after the copy.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string said;
    if (length > 0 && text)
        said = Utf8FromUtf16(std::wstring_view(text, length));
    if (text)
        ::LocalFree(text);
    // "Access is denied.\r\n" becomes "Access is denied".
    while (!said.empty() &&
           (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
        said.pop_back();
    if (said.empty())
        said = "error " + std::to_string(code);
    return said;
}

std::string ReasonOfWindowsError(unsigned long code) {
    int error = 0;
    switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        error = EACCES;
        break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        error = ENOENT;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        error = ENOSPC;
        break;
    default:
        return WindowsErrorText(code);
    }
    return std::generic_category().message(error);
}
