#pragma once

#include <string>
#include <vector>

// The quest files opened or saved last, newest first, kept in the options
// file in a section of their own ("Recent Quests", keys File1..File8) so the
// "Options" section is never touched. Paths are stored as given; callers pass
// absolute paths so that one file is one entry.
class CRecentQuests {
  public:
    static constexpr int MaxFiles = 8;
    static constexpr const char* Section = "Recent Quests";

    // Loads the list at once; a missing file or section is an empty list.
    explicit CRecentQuests(std::string iniFileName);

    void Load();

    const std::vector<std::string>& Files() const { return FFiles; }

    // Puts path first (moving it up when already listed, dropping the oldest
    // beyond MaxFiles) and saves. A path that the file cannot hold on one
    // line is not listed. Raises Exception naming the file when the save
    // fails; the list in memory keeps the change.
    void Add(const std::string& path);
    // Takes path off the list and saves; nothing happens when it is not listed.
    void Remove(const std::string& path);

  private:
    void Save() const;

    std::string FIniFileName;
    std::vector<std::string> FFiles;
};
