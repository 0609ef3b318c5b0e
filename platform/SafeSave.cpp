#include "SafeSave.h"

#include "Exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#if __has_include(<unistd.h>) && __has_include(<fcntl.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define LANTERN_HAVE_POSIX 1
#endif

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    return std::generic_category().message(error ? error : EIO);
}

std::function<std::string()>& TestSuffixes() {
    static std::function<std::string()> next;
    return next;
}

// Creates an empty file under a name nobody else holds, beside the target.
std::string ReserveTempPath(const fs::path& target) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path folder = target.parent_path();
    std::string base = ".";
    base += target.filename().string();
    base += ".saving-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        fs::path candidate = folder / (base + (TestSuffixes() ? TestSuffixes()() : suffix));
        // "x": fail if it exists, so two saves never share a temporary file
        // and a file already there is never opened, let alone truncated.
        if (std::FILE* f = std::fopen(candidate.string().c_str(), "wbx")) {
            std::fclose(f);
            return candidate.string();
        }
        std::error_code error;
        if (!fs::exists(folder.empty() ? fs::path(".") : folder, error))
            break;
    }
    throw Exception("Cannot create a temporary file beside " + target.string());
}

// Refuses a target that exists but is no regular file, or that this process
// may not write. Renaming needs only the folder's permission, so without this
// a read-only file would be replaced as if it were writable.
void CheckReplaceable(const fs::path& target, const fs::file_status& status) {
    if (!fs::exists(status))
        return;
    if (fs::is_directory(status))
        throw Exception("Cannot replace " + target.string() + ": it is a folder");
    if (!fs::is_regular_file(status))
        throw Exception("Cannot replace " + target.string() +
                        ": it is not a regular file (a device, FIFO or socket)");
#ifdef LANTERN_HAVE_POSIX
    // Opening for writing without truncating changes nothing and asks the
    // system the question exactly as writing in place would.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Exception("Cannot replace " + target.string() + ": " + Reason(errno));
    ::close(fd);
#else
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        throw Exception("Cannot replace " + target.string() + ": it is write-protected");
#endif
}

// The new file takes over what the old one had: its permission bits and,
// where the system lets us, its owner.
void KeepAttributes(const fs::path& target, const std::string& temp) {
#ifdef LANTERN_HAVE_POSIX
    struct stat old;
    if (::stat(target.c_str(), &old) != 0)
        return;
    ::chmod(temp.c_str(), old.st_mode & 07777);
    if (::geteuid() == 0)
        (void)::chown(temp.c_str(), old.st_uid, old.st_gid);
#else
    std::error_code error;
    auto status = fs::status(target, error);
    if (!error && fs::exists(status))
        fs::permissions(temp, status.permissions(), fs::perm_options::replace, error);
#endif
}

} // namespace

void SetTempSuffixSourceForTesting(std::function<std::string()> next) {
    TestSuffixes() = std::move(next);
}

void ReplaceFileSafely(const std::string& targetPath,
                       const std::function<void(const std::string&)>& writer) {
    std::error_code error;
    fs::path target(targetPath);
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::weakly_canonical(target, error);
        if (!error)
            target = resolved;
    }
    CheckReplaceable(target, fs::status(target, error));

    const std::string temp = ReserveTempPath(target);
    try {
        writer(temp);
        KeepAttributes(target, temp);
        fs::rename(temp, target, error);
        if (error)
            throw Exception("Cannot replace " + target.string() + ": " + error.message());
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

void ReplaceFileContent(const std::string& target, std::string_view content) {
    ReplaceFileSafely(target, [&](const std::string& temp) {
        std::FILE* file = std::fopen(temp.c_str(), "wb");
        if (!file)
            throw Exception("Cannot write " + target + ": " + Reason(errno));
        errno = 0;
        int failure = 0;
        auto note = [&](bool failed) {
            if (failed && !failure)
                failure = errno ? errno : EIO;
        };
        note(std::fwrite(content.data(), 1, content.size(), file) != content.size());
        note(std::fflush(file) != 0);
#ifdef LANTERN_HAVE_POSIX
        note(!failure && ::fsync(fileno(file)) != 0);
#endif
        note(std::fclose(file) != 0);
        if (failure)
            throw Exception("Cannot write " + target + ": " + Reason(failure));
    });
}
