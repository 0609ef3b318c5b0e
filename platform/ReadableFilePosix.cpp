#include "ReadableFileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string KindReason(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a FIFO";
    if (S_ISSOCK(mode))
        return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device";
    return "it is not a regular file";
}

TSystemOpened Failed(int error) {
    TSystemOpened result;
    result.Missing = error == ENOENT || error == ENOTDIR;
    result.Reason = std::generic_category().message(error ? error : EIO);
    return result;
}

TSystemOpened Refused(mode_t mode) {
    TSystemOpened result;
    result.Reason = KindReason(mode);
    return result;
}

} // namespace

TSystemOpened OpenRegularForReading(const std::string& path) {
    // A look first, so that a device is not even opened (opening some has
    // effects of its own); the check that counts is on the descriptor below.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return Failed(errno);
    if (!S_ISREG(info.st_mode))
        return Refused(info.st_mode);

    // Non-blocking: a FIFO put in the file's place meanwhile opens at once
    // instead of waiting for a writer, and is refused by fstat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failed(errno);
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Failed(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Refused(info.st_mode);
    }
    // A regular file never waits; plain blocking reads for the stream.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        return Failed(error);
    }
    TSystemOpened result;
    result.File = file;
    result.Size = static_cast<std::uint64_t>(info.st_size);
    return result;
}
