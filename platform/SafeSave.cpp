#include "SafeSave.h"

#include "Exception.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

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
        fs::path candidate = folder / (base + suffix);
        // "x": fail if it exists, so two saves never share a temporary file.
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

} // namespace

void ReplaceFileSafely(const std::string& targetPath,
                       const std::function<void(const std::string&)>& writer) {
    std::error_code error;
    fs::path target(targetPath);
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::weakly_canonical(target, error);
        if (!error)
            target = resolved;
    }

    const std::string temp = ReserveTempPath(target);
    try {
        writer(temp);
        auto status = fs::status(target, error);
        if (!error && fs::exists(status))
            fs::permissions(temp, status.permissions(), fs::perm_options::replace, error);
        fs::rename(temp, target, error);
        if (error)
            throw Exception("Cannot replace " + target.string() + ": " + error.message());
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}
