#pragma once

// Shared by the reference-data harnesses: a work folder per process, input
// bytes written to a file there, and the checks every hash database must pass
// whatever it was built from.

#include "CHashListItem.h"
#include "ComputeHash.h"
#include "FuzzSupport.h"
#include "MessageBox.h"
#include "THashList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace refdata_fuzz {

using TEntries = std::vector<std::pair<std::uint32_t, std::string>>;

using fuzz_support::Fault;

inline void InstallSilentBox() {
    fuzz_support::Silence();
}

// In memory where the system offers it: every run writes files. Never
// destroyed, so the exit handler can still name it.
inline const std::filesystem::path& WorkFolder(const char* harness) {
    static const std::filesystem::path* const folder = [&] {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        auto* made = new std::filesystem::path(
            base / (std::string("lantern-") + harness + "-" + std::to_string(getpid())));
        std::filesystem::create_directories(*made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return made;
    }();
    return *folder;
}

inline std::string WriteInput(const char* harness, const char* name, const std::uint8_t* data,
                              std::size_t size) {
    const std::string path = (WorkFolder(harness) / name).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        Fault(harness, "cannot write the input file");
    return path;
}

inline std::string FreshPath(const char* harness, const char* name) {
    const std::filesystem::path path = WorkFolder(harness) / name;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return path.string();
}

inline TEntries EntriesOf(const THashList& list) {
    TEntries entries;
    list.ForEach([&](const CHashListItem& item) {
        entries.emplace_back(item.Hash, std::string(item.Text));
    });
    return entries;
}

// What holds for any database the readers built: every string is one the
// file can carry, with its own hash; list order is unsigned hash order; no
// exact pair twice; Count and Lookup agree with the entries.
inline void CheckDatabase(const char* harness, const THashList& list, const TEntries& entries) {
    if (entries.size() != list.Count())
        Fault(harness, "Count differs from the entries visited");
    std::set<std::pair<std::uint32_t, std::string>> seen;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const auto& [hash, text] = entries[n];
        if (THashList::StringProblem(text))
            Fault(harness, "holds a string the file cannot carry: " + text);
        if (ComputeHash(text) != hash)
            Fault(harness, "holds a string under another hash: " + text);
        if (n > 0 && entries[n - 1].first > hash)
            Fault(harness, "entries out of unsigned hash order");
        if (!seen.insert(entries[n]).second)
            Fault(harness, "holds an exact pair twice: " + text);
    }
    for (std::size_t n = 0; n < entries.size();) {
        std::string joined = entries[n].second;
        std::size_t next = n + 1;
        for (; next < entries.size() && entries[next].first == entries[n].first; ++next)
            joined += ", " + entries[next].second;
        if (list.Lookup(entries[n].first) != joined)
            Fault(harness, "Lookup differs from the entries of its hash");
        n = next;
    }
}

// What the database writes it must read back the same.
inline void CheckSavedCopyReloads(const char* harness, const THashList& list,
                                  const TEntries& entries) {
    THashList reloaded(list.DataFile());
    if (EntriesOf(reloaded) != entries)
        Fault(harness, "the saved file reads back differently");
}

} // namespace refdata_fuzz
