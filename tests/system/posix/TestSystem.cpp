/*
 * Helpers that let tests meet conditions of a POSIX system: running without root rights, special
 * files, a cap on file size, and a child program with redirected streams. Work that would change
 * the process for good, such as giving up root, is done in a forked child, which hands its result
 * back through a pipe or its exit status. TFileSizeLimit instead changes the calling process and
 * undoes that in its destructor. Setup failures come back as a text, false or -1, but RunProgram
 * throws when the program cannot be started.
 */
#include "TestSystem.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; RunProgram passes it on so that the child inherits
// the caller's environment.
extern char** environ;

namespace {
constexpr uid_t UnprivilegedId = 65534; // "nobody" on Debian
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

void OpenToEveryone(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
}

// Without root, act runs in this process and its exceptions reach the caller. With root it runs in
// a child, so what it changes in memory is lost and an exception comes back as text.
std::string AsUnprivilegedUser(const std::function<std::string()>& act) {
    if (!RunningAsRoot())
        return act();
    int channel[2];
    if (::pipe(channel) != 0)
        return "test setup: pipe failed";
    const pid_t child = ::fork();
    if (child < 0)
        return "test setup: fork failed";
    if (child == 0) {
        ::close(channel[0]);
        std::string said;
        // Groups go first: once setuid has succeeded the process may no longer change them. The
        // last test makes sure that root is really gone before act runs.
        if (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedId) != 0 ||
            ::setuid(UnprivilegedId) != 0 || ::geteuid() == 0) {
            said = "test setup: cannot drop to an unprivileged user";
        } else {
            try {
                said = act();
            } catch (const std::exception& e) {
                said = std::string("unexpected exception: ") + e.what();
            } catch (...) {
                said = "unexpected exception";
            }
        }
        // A write to a pipe may take fewer bytes than asked, so the loop goes on from where the
        // last one stopped.
        for (std::size_t sent = 0; sent < said.size();) {
            const ssize_t n = ::write(channel[1], said.data() + sent, said.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string said;
    char chunk[512];
    // The read returns 0 once no write end is open, which is why the parent closed its own copy
    // first. Reading before waitpid matters too: a child with more text than the pipe holds would
    // otherwise block for ever.
    for (;;) {
        const ssize_t n = ::read(channel[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        said.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal may have sent part of its text, so that text is dropped.
    if (!WIFEXITED(status))
        return "test setup: the unprivileged child did not finish";
    return said;
}

bool MakeFifo(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0666) == 0;
}

// Bound under a short name (socket paths are limited to about a hundred
// bytes), then moved into place.
bool MakeSocket(const std::filesystem::path& path) {
    const std::string shortName =
        "/tmp/lantern-socket-" + std::to_string(::getpid()) + "-" + path.filename().string();
    // Equality is refused as well, because the path needs a terminating zero: with a sun_path of
    // 108 bytes, 107 characters are the longest name accepted.
    if (shortName.size() >= sizeof(sockaddr_un{}.sun_path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // std::string::copy writes no terminating zero; the zeroed address supplies it.
    shortName.copy(address.sun_path, shortName.size());
    ::unlink(shortName.c_str());
    // bind creates the socket's file, which outlives the descriptor closed next.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (!bound)
        return false;
    // A rename cannot cross file systems. If it fails, the short name is removed.
    std::error_code error;
    std::filesystem::rename(shortName, path, error);
    if (error)
        std::filesystem::remove(shortName, error);
    return std::filesystem::is_socket(path, error);
}

std::string DeviceFileName() {
    return {};
}

bool HasSpecialFiles() {
    return true;
}

bool HasDeviceNodes() {
    return true;
}

bool MakeCharacterDevice(const std::filesystem::path& path, unsigned major, unsigned minor) {
    // Making a device node needs a privilege, so an ordinary user gets false. The umask may take
    // bits off 0666.
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
}

bool NamesAreBytes() {
    return true;
}

bool HasXSelection() {
    return true;
}

bool HasPermissionBits() {
    return true;
}

TFileSizeLimit::TFileSizeLimit(unsigned long long bytes) {
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return;
    FSaved = saved.rlim_cur;
    // By default SIGXFSZ ends the process. Ignored, it lets the write beyond the limit fail with
    // EFBIG, which the code under test can handle.
    FHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved;
    // The hard limit stays as it was, since an unprivileged process could not raise it again in
    // the destructor.
    lowered.rlim_cur = bytes;
    FActive = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

TFileSizeLimit::~TFileSizeLimit() {
    if (!FActive)
        return;
    // The limits are read afresh so that the current hard limit is kept and just the soft one is
    // put back.
    rlimit restored{};
    ::getrlimit(RLIMIT_FSIZE, &restored);
    restored.rlim_cur = static_cast<rlim_t>(FSaved);
    ::setrlimit(RLIMIT_FSIZE, &restored);
    std::signal(SIGXFSZ, FHandler);
}

bool TFileSizeLimit::Available() {
    return true;
}

// Runs act in a child, so the caller's own limit and signal handling stay untouched. The result is
// -1 if the fork fails or a signal ends the child.
int ExitStatusWithFileSizeLimit(unsigned long long limitBytes, const std::function<int()>& act) {
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // This status stands when act throws.
        int status = 3;
        try {
            status = act();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit status keeps eight bits: if act returns 256, the caller sees 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// words must hold at least the program's name, which is looked up in PATH if it has no slash.
int RunProgram(const std::vector<std::string>& words, const std::string& inPath,
               const std::string& outPath, const std::string& errPath, const std::string& workDir) {
    // argv wants writable characters. The pointers stay valid because copies is not changed after
    // they are taken.
    std::vector<std::string> copies = words;
    std::vector<char*> argv;
    for (std::string& word : copies)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC | O_CREAT,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
    // File actions run in the order added, so relative stream paths are resolved in the caller's
    // folder, before the child moves to workDir.
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    pid_t child = 0;
    // posix_spawnp returns the error number itself instead of setting errno.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + words.front());

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
