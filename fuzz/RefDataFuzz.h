#pragma once

// Shared by the reference-data harnesses: a work folder per process, input
// bytes written to a file there, and the checks every hash database must pass
// whatever it was built from.

#include "CHashListItem.h"
#include "ComputeHash.h"
#include "FuzzSupport.h"
#include "MessageBox.h"
#include "THashList.h"

#include <algorithm>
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

// Valid input built from the fuzz data as well, so that a harness checks that
// what is valid is kept, not only that nothing breaks: the data is cut into
// words at white space and zero bytes, and its bytes choose among the forms
// the formats allow.
class TValidSource {
  public:
    TValidSource(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {
        std::string word;
        for (std::size_t n = 0; n <= size; ++n) {
            const char c = n < size ? static_cast<char>(data[n]) : '\0';
            if (c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
                c == '\r') {
                if (!word.empty())
                    FWords.push_back(std::move(word));
                word.clear();
            } else {
                word.push_back(c);
            }
        }
    }

    // Every word, in order: runs of bytes without white space or zero byte.
    const std::vector<std::string>& Words() const { return FWords; }
    // The next choice among count forms, cycling through the data.
    unsigned Pick(unsigned count) {
        if (FSize == 0 || count == 0)
            return 0;
        return FData[FNext++ % FSize] % count;
    }
    // Four bytes of the data from the next place, as a number.
    std::uint32_t Number() {
        std::uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value = value << 8 | Pick(256);
        return value;
    }
    // White space between words, one to three of the bytes the readers skip.
    std::string Space() {
        static const char* const forms[] = {" ", "\t", "\n", "\r\n", "\v", "\f", "  \t"};
        std::string space = forms[Pick(7)];
        if (Pick(4) == 0)
            space += forms[Pick(7)];
        return space;
    }

  private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FNext = 0;
    std::vector<std::string> FWords;
};

// The words a database string may be: 1 to 99 bytes (the cut already keeps
// white space and zero bytes out).
inline std::vector<std::string> StorableWords(const std::vector<std::string>& words) {
    std::vector<std::string> storable;
    for (const std::string& word : words)
        if (word.size() <= THashList::MaxStringLength)
            storable.push_back(word);
    return storable;
}

// The entries a database holds after taking these words in this order: by
// unsigned hash, equal hashes in the order given, exact pairs once.
inline TEntries ExpectedEntries(const std::vector<std::string>& words) {
    TEntries entries;
    std::set<std::pair<std::uint32_t, std::string>> seen;
    for (const std::string& word : words)
        if (seen.emplace(ComputeHash(word), word).second)
            entries.emplace_back(ComputeHash(word), word);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

inline void WriteText(const char* harness, const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0)
        Fault(harness, "cannot write " + path);
}

} // namespace refdata_fuzz
