#pragma once

#include <string>

// The running executable's full path. Found through the system where it tells
// (Linux /proc); otherwise whatever the start-up recorded from argv[0].
std::string ExecutablePath();
void SetExecutablePath(const std::string& path);

// The executable's folder: its path up to and including the last path
// separator of this platform; empty when the path is unknown.
std::string ExecutableFolder();

// Character that separates folders in this platform's paths.
constexpr char PathSeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}
