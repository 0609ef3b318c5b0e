/*
 * POSIX versions of the process start-up, argument and raw output helpers; arguments and paths
 * pass through as plain bytes.
 */
#include "Process.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>

#include <unistd.h>

void PrepareProcess() {
#ifdef SIGXFSZ
    // With the signal ignored, a write beyond the file-size limit fails with EFBIG instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

long long WriteToDescriptor(int fd, const char* data, std::size_t size) {
    return static_cast<long long>(::write(fd, data, size));
}

std::string StartedAs(const char* argv0) {
    return argv0;
}

std::string SystemExecutablePath() {
    std::error_code error;
    // Where /proc is not available this fails and the result is empty.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.string();
    return {};
}
