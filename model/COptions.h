#pragma once

#include <string>

// The application's one option, kept in an ini file in the working directory.
// The application owns the one instance; the sections read it through
// AppOptions at every event, never keeping a copy, so a change applies at
// once to every open quest window.
class COptions {
  public:
    static constexpr const char* DefaultFileName = "./Lantern.ini";

    // Loads the option at once. Another file name is for tests only.
    explicit COptions(std::string fileName = DefaultFileName);

    // Reads AutoSaveChanges; on when the file, its section or key is missing
    // or the value is not a number. A missing file is not created.
    void Load();
    // Writes AutoSaveChanges as "1" or "0", keeping the rest of the file.
    // Raises Exception naming the file when it cannot be written;
    // AutoSaveChanges keeps its value either way.
    void Save() const;

    const std::string& FileName() const { return FFileName; }

    // Commit a changed record when its page is left or another line of its
    // list is selected.
    bool AutoSaveChanges = true;

  private:
    std::string FFileName;
};

// The one COptions object; null until the application has created it.
extern COptions* AppOptions;
