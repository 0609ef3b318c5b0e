/*
 * Windows versions of the process helpers: arguments and the executable's path are fetched from
 * the system as UTF-16 and handed on as UTF-8. StartedAs prefers the system's path and falls back
 * to argv0 when that is empty.
 */
#include "Process.h"

#include "Utf16.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

void PrepareProcess() {
    // No SIGXFSZ here: a full disk or quota is an ordinary write error.
    ::_setmode(1, _O_BINARY);
    ::_setmode(2, _O_BINARY);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // The wide list is used only when it has as many entries as argv; otherwise the narrow
    // arguments are taken as they are.
    if (wide && count == argc) {
        for (int i = 0; i < count; ++i)
            arguments.push_back(Utf8FromUtf16(wide[i]));
    } else {
        for (int i = 0; i < argc; ++i)
            arguments.emplace_back(argv[i] ? argv[i] : "");
    }
    if (wide)
        ::LocalFree(wide);
    return arguments;
}

long long WriteToDescriptor(int fd, const char* data, std::size_t size) {
    // _write takes an unsigned int count and returns an int, so one call is capped at 1 GiB. For 3
    // GiB the result is at most 1 GiB, and the caller must write the rest.
    const unsigned int chunk = size > 1u << 30 ? 1u << 30 : static_cast<unsigned int>(size);
    return ::_write(fd, data, chunk);
}

std::string StartedAs(const char* argv0) {
    const std::string path = SystemExecutablePath();
    return path.empty() ? std::string(argv0) : path;
}

std::string SystemExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut off: one of 300 characters
        // fills the first 260, then fits after doubling to 520.
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromUtf16(path);
        }
        // Truncated: try again with room for a long path.
        path.resize(path.size() * 2);
    }
}
