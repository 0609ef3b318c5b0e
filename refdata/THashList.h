#pragma once

#include "CHashListItem.h"
#include "MessageBox.h"

class CHashStore;

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The hash database: known (hash, string) pairs, read from HashList.hld when
// the object is made, written back in full after every AddString and Merge.
//
// List order: ascending hash compared unsigned; entries of equal hash in the
// order they were added. No two entries share both hash and string (compared
// byte for byte); an exact duplicate is dropped silently.
//
// Strings are what the file can carry back: 1 to MaxStringLength bytes, no
// white space and no zero byte. AddString and Merge refuse anything else.
//
// Failures raise Exception with fixed texts; warnings go to the message box
// it is given, by default the service in use.
class THashList {
  public:
    static constexpr std::size_t MaxStringLength = 99;

    // DataFile = DataFilePath("HashList.hld") (beside the executable, or
    // installed), then LoadFile.
    explicit THashList(IMessageBox& messages = ServiceMessageBox());
    // Same with an explicit data file.
    explicit THashList(std::string dataFile, IMessageBox& messages = ServiceMessageBox());
    ~THashList();
    THashList(const THashList&) = delete;
    THashList& operator=(const THashList&) = delete;

    const std::string& DataFile() const { return FDataFile; }

    // Replaces the content with DataFile. A missing or unreadable file, or one
    // that is no regular file (a FIFO, device, folder), shows the warning
    // "Open Hash List", with the reason unless the file is missing, and
    // leaves the database empty. A line that does not hold both a hash and a
    // string, or whose string is longer than MaxStringLength, is skipped.
    // Raises "Bad Hash value in Hash List file.", "Hash List File not
    // sorted.", or "Hash List File damaged." with the reason for a file over
    // 256 MiB or a line over MaxTextLineLength; the database is then left as
    // it was.
    void LoadFile();
    // Writes every entry to DataFile through a temporary file that replaces it
    // only when complete. Raises "Unable to open Hash List save file." when the
    // file cannot be created, "Unable to write Hash List save file." when
    // writing fails; DataFile is unchanged then.
    void SaveFile() const;

    // Inserts one entry in list order, in logarithmic time; false when the
    // exact pair was present.
    bool AddItem(std::uint32_t hash, std::string_view text);
    // AddItem(ComputeHash(text), text), then SaveFile, even for a duplicate.
    // A string the file cannot carry raises before anything changes.
    void AddString(std::string_view text);
    // Adds every entry of an update file (any order), shows the counts, then
    // SaveFile. An update file that cannot be opened or is no regular file
    // shows the warning "Merge Hash List" (with the reason unless it is
    // missing) and changes nothing. The whole file is checked before the
    // first entry is added, so a bad hash, a string the database cannot
    // carry, or a file beyond the limits ("Hash List Update File damaged.")
    // raises with the database and its file unchanged.
    void Merge(const std::string& path);

    // The strings of every entry with this hash joined by ", " in list order,
    // or "(Unknown)".
    std::string Lookup(std::uint32_t hash) const;
    // Appends the string of every entry, in list order; list is not cleared.
    void FillStrings(std::vector<std::string>& list) const;
    // Replaces the content with the hashes of a file's blank-delimited words
    // (words longer than MaxStringLength are skipped); not saved. Raises
    // "Unable to open string file.".
    void LoadWordFile(const std::string& path);
    void Clear();

    std::uint32_t Count() const;
    // Visits every entry in list order. The item is valid during the call.
    void ForEach(const std::function<void(const CHashListItem&)>& visit) const;

    // Why a string cannot be stored and written back, or nullptr when it can.
    static const char* StringProblem(std::string_view text);

  private:
    std::string FDataFile;
    IMessageBox& FMessages;
    std::unique_ptr<CHashStore> FStore;
};
