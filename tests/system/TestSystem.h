#pragma once

// What the tests ask of the system beyond the standard library, answered by
// the system they run on (posix/ or windows/, chosen by the build). Where a
// system lacks a thing (FIFOs, device nodes, users, file-size limits), the
// call says so and the test skips with that reason.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Why a test of such a thing is skipped here.
inline constexpr const char* NoFifos = "this system has no FIFOs";
inline constexpr const char* NoDevices = "this system has no device nodes to make";
inline constexpr const char* NoSymlinks = "this system does not let the tests make links";
inline constexpr const char* NoFileSizeLimit = "this system has no per-process file-size limit";
inline constexpr const char* NoPermissionBits =
    "this system keeps no POSIX permission bits (only a read-only attribute)";
inline constexpr const char* NoChildProcesses = "this system cannot fork the test process";

// Permission checks are void for root, and the tests run as root in CI.
bool RunningAsRoot();

// Runs act as the unprivileged user "nobody" in a child process when run by
// root (what setpriv --reuid does), so the system's own permission checks
// decide; otherwise in this process as the current user. act returns a text
// saying what happened and must not use gtest assertions.
std::string AsUnprivilegedUser(const std::function<std::string()>& act);

// Lets the unprivileged user create and remove files in folder.
void OpenToEveryone(const std::filesystem::path& folder);

// Makes a FIFO, a character device node, a symbolic link; false where the
// system cannot.
bool MakeFifo(const std::filesystem::path& path);
// A UNIX-domain socket bound at path.
bool MakeSocket(const std::filesystem::path& path);
// A device the system names like a file anywhere ("NUL" on Windows); empty
// where devices are reached only by their path (POSIX: through a link to
// /dev/null, in the tables of the readers).
std::string DeviceFileName();

// Whether FIFOs, sockets and links to the system's devices can be made.
bool HasSpecialFiles();
inline constexpr const char* NoSpecialFiles =
    "this system has no FIFOs, sockets or /dev devices to put in a file's place";
bool HasDeviceNodes();
bool MakeCharacterDevice(const std::filesystem::path& path, unsigned major, unsigned minor);
bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link);

// Whether arguments and file names are bytes, so that one that is no UTF-8
// text can be passed or made (Windows keeps both as UTF-16 text).
bool NamesAreBytes();
inline constexpr const char* NamesAreText =
    "this system keeps arguments and file names as UTF-16 text, which no byte "
    "sequence that is not UTF-8 can be turned into";

// Whether the desktop has an X selection (middle-button paste).
bool HasXSelection();
inline constexpr const char* NoXSelection =
    "this system has no X selection: middle-button paste is an X11 thing";

// Whether POSIX permission bits hold as set (Windows keeps a read-only flag).
bool HasPermissionBits();

// Lowers this process's file-size limit for its lifetime, so writes past it
// fail (SIGXFSZ ignored) whoever the user is. Active() is false where the
// system has no such limit.
class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(unsigned long long bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    bool Active() const { return FActive; }
    static bool Available();

  private:
    bool FActive = false;
    unsigned long long FSaved = 0;
    void (*FHandler)(int) = nullptr;
};

// Runs act in a forked child with a file-size limit of limitBytes and
// returns its exit status; -1 when the child did not exit or cannot be made.
int ExitStatusWithFileSizeLimit(unsigned long long limitBytes, const std::function<int()>& act);

// Runs words (the program first, looked up on PATH when it has no folder)
// with standard input read from inPath and output and error written to
// outPath (created or truncated) and errPath, in workDir unless that is
// empty. Returns its exit status, -1 when it did not exit normally; throws
// std::runtime_error when it cannot be started.
int RunProgram(const std::vector<std::string>& words, const std::string& inPath,
               const std::string& outPath, const std::string& errPath, const std::string& workDir);

// What an act returns for the exception it caught, or when none came.
template <class TAct> std::string OutcomeOf(TAct&& act) {
    try {
        act();
        return "no exception";
    } catch (const std::exception& e) {
        return e.what();
    }
}
