/*
 * Carries out the file steps of a safe save with POSIX calls: claiming the temporary name, testing
 * that the target may be written, and renaming over it.
 */
#include "SafeSaveSystem.h"

#include "Exception.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace SafeSaveSystem {

bool CreateExclusively(const fs::path& path) {
    // O_EXCL makes the existence test and the creation one step. Mode 0600 keeps the content to
    // its owner until Replace copies the old file's mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void CheckWritable(const fs::path& target, const std::string& shownTarget) {
    // Opening for writing without truncating changes nothing.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Exception("Cannot replace " + shownTarget + ": " +
                        std::generic_category().message(errno));
    ::close(fd);
}

void Replace(const fs::path& temp, const fs::path& target, const std::string& shownTarget) {
    struct stat old;
    // The mode is copied before the rename, so that the new file does not appear under the
    // target's name with 0600 first.
    if (::stat(target.c_str(), &old) == 0) {
        ::chmod(temp.c_str(), old.st_mode & 07777);
        if (::geteuid() == 0)
            (void)::chown(temp.c_str(), old.st_uid, old.st_gid);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0)
        throw Exception("Cannot replace " + shownTarget + ": " +
                        std::generic_category().message(errno));
}

} // namespace SafeSaveSystem
