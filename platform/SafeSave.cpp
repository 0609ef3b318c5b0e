/*
 * Saves a file by having its new content written to a temporary file in the same folder, which is
 * then renamed over the target. ReplaceFileSafely drives this: it follows a link, checks the
 * target, reserves the temporary name, runs the caller's writer on it and passes both paths to
 * SafeSaveSystem::Replace. ReplaceFileContent goes the same way with a writer of its own.
 */
#include "SafeSave.h"

#include "Exception.h"
#include "NativeFiles.h"
#include "SafeSaveSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    // An error of 0 becomes EIO, since the text for 0 would describe a success.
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
    base += Utf8FromPath(target.filename());
    base += ".saving-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        // Sixteen hex digits and the terminator fill the 17 bytes: for "a.ini" and a draw of 255
        // the name is ".a.ini.saving-00000000000000ff".
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        fs::path candidate =
            folder / PathFromUtf8(base + (TestSuffixes() ? TestSuffixes()() : suffix));
        // Exclusive, so two saves never share a temporary file and a file
        // already there is never opened, let alone truncated.
        if (SafeSaveSystem::CreateExclusively(candidate))
            return Utf8FromPath(candidate);
        // CreateExclusively gives the same false for a taken name and for other failures. A
        // missing folder would fail all 100 attempts, so it ends the loop at once. An empty
        // parent, as with plain "a.ini", means the current folder.
        std::error_code error;
        if (!fs::exists(folder.empty() ? fs::path(".") : folder, error))
            break;
    }
    throw Exception("Cannot create a temporary file beside " + Utf8FromPath(target));
}

// Refuses a target that exists but is no regular file, or that this process
// may not write.
void CheckReplaceable(const fs::path& target, const fs::file_status& status) {
    if (!fs::exists(status))
        return;
    const std::string shown = Utf8FromPath(target);
    if (fs::is_directory(status))
        throw Exception("Cannot replace " + shown + ": it is a folder");
    if (!fs::is_regular_file(status))
        throw Exception("Cannot replace " + shown +
                        ": it is not a regular file (a device, FIFO or socket)");
    SafeSaveSystem::CheckWritable(target, shown);
}

} // namespace

void SetTempSuffixSourceForTesting(std::function<std::string()> next) {
    TestSuffixes() = std::move(next);
}

void ReplaceFileSafely(const std::string& targetPath,
                       const std::function<void(const std::string&)>& writer) {
    std::error_code error;
    fs::path target = PathFromUtf8(targetPath);
    // Renaming over a link would replace the link itself, so the save goes to the file it resolves
    // to. If resolving fails, the path is kept as given.
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::weakly_canonical(target, error);
        if (!error)
            target = resolved;
    }
    CheckReplaceable(target, fs::status(target, error));

    const std::string temp = ReserveTempPath(target);
    try {
        writer(temp);
        SafeSaveSystem::Replace(PathFromUtf8(temp), target, Utf8FromPath(target));
    } catch (...) {
        // Removal reports into its own error code instead of throwing, so the exception that
        // reaches the caller is the one that stopped the save.
        std::error_code ignored;
        fs::remove(PathFromUtf8(temp), ignored);
        throw;
    }
}

void ReplaceFileContent(const std::string& target, std::string_view content) {
    ReplaceFileSafely(target, [&](const std::string& temp) {
        std::FILE* file = OpenFile(temp, "wb");
        if (!file)
            throw Exception("Cannot write " + target + ": " + Reason(errno));
        // Cleared so that a failure which sets no errno is reported as EIO and not with a leftover
        // value.
        errno = 0;
        int failure = 0;
        // Keeps the first failure only. If the write fails with ENOSPC, the flush is skipped,
        // fclose still runs to release the stream, and an error from it does not hide ENOSPC.
        auto note = [&](bool failed) {
            if (failed && !failure)
                failure = errno ? errno : EIO;
        };
        note(std::fwrite(content.data(), 1, content.size(), file) != content.size());
        note(!failure && !FlushToDisk(file));
        note(std::fclose(file) != 0);
        if (failure)
            throw Exception("Cannot write " + target + ": " + Reason(failure));
    });
}
