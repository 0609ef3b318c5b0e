/*
 * Keeps a short list of quest paths in memory and mirrors it in one ini section. Construction
 * loads the list. Add and Remove change it and then have Save write out all its keys, so the file
 * follows each change that takes effect.
 */
#include "CRecentQuests.h"

#include "TIniFile.h"

#include <algorithm>

namespace {

std::string KeyOf(int number) {
    return "File" + std::to_string(number);
}

bool Storable(const std::string& path) {
    return !path.empty() && path.find_first_of("\r\n") == std::string::npos;
}

} // namespace

CRecentQuests::CRecentQuests(std::string iniFileName) : FIniFileName(std::move(iniFileName)) {
    Load();
}

void CRecentQuests::Load() {
    FFiles.clear();
    TIniFile ini(FIniFileName);
    for (int number = 1; number <= MaxFiles; ++number) {
        std::string path = ini.ReadString(Section, KeyOf(number), "");
        // Empty keys and repeats are skipped, so a path's place can differ from its key number:
        // File1=a, File2 empty, File3=a, File4=b loads as a, b.
        if (!path.empty() && std::find(FFiles.begin(), FFiles.end(), path) == FFiles.end())
            FFiles.push_back(std::move(path));
    }
}

void CRecentQuests::Add(const std::string& path) {
    if (!Storable(path))
        return;
    // Erasing first keeps paths unique: adding c to a, b, c gives c, a, b.
    FFiles.erase(std::remove(FFiles.begin(), FFiles.end(), path), FFiles.end());
    FFiles.insert(FFiles.begin(), path);
    if (FFiles.size() > static_cast<std::size_t>(MaxFiles))
        FFiles.resize(MaxFiles);
    Save();
}

void CRecentQuests::Remove(const std::string& path) {
    auto found = std::find(FFiles.begin(), FFiles.end(), path);
    if (found == FFiles.end())
        return;
    FFiles.erase(found);
    Save();
}

void CRecentQuests::Save() const {
    std::vector<TIniFile::TEntry> entries;
    for (int number = 1; number <= MaxFiles; ++number) {
        // Past the list's end keys are written empty, overwriting paths a longer list left there.
        std::size_t at = static_cast<std::size_t>(number - 1);
        // Quoted, so blanks at either end of a path survive the ini reader's
        // trimming; emptied keys stay as "FileN=" and read as unused.
        entries.emplace_back(KeyOf(number), at < FFiles.size() ? '"' + FFiles[at] + '"' : "");
    }
    TIniFile(FIniFileName).WriteStrings(Section, entries);
}
