#pragma once

// Permission checks are void for root, and the tests run as root in CI. To
// test them there all the same, the act runs in a child process that drops to
// the unprivileged user "nobody" first (what setpriv --reuid does), so the
// system's own permission checks decide, not a stand-in. Run by anyone else,
// the act runs in this process as that user.
//
// The act returns a text saying what happened ("no exception", a message);
// it must not use gtest assertions, which would not reach this process. The
// files it touches must be open to that user: see OpenToEveryone.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t UnprivilegedId = 65534; // "nobody" on Debian

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// Lets the unprivileged user create and remove files in folder, as in a
// shared folder; the files already there keep their owner and mode.
inline void OpenToEveryone(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
}

inline std::string AsUnprivilegedUser(const std::function<std::string()>& act) {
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
    if (!WIFEXITED(status))
        return "test setup: the unprivileged child did not finish";
    return said;
}

// What an act returns for the exception it caught, or when none came.
template <class TAct> std::string OutcomeOf(TAct&& act) {
    try {
        act();
        return "no exception";
    } catch (const std::exception& e) {
        return e.what();
    }
}
