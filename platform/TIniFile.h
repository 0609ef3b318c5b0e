#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Key access to one ini file: "[Section]" lines open a section, "key=value"
// lines give its keys, lines starting with ';' or '#' are comments. Section
// and key names match case-insensitively; the first section or key of a name
// is the one that counts. Names and values are trimmed of surrounding blanks,
// and a value wrapped in a pair of matching quotes loses them.
//
// Nothing is kept open or cached: each read loads the file afresh, each write
// rewrites it whole. A missing or unreadable file reads as empty and is never
// created by a read; so does one that is no regular file (a FIFO, device,
// folder), is over 1 MiB or has a line over MaxTextLineLength, and a write
// then raises Exception naming the file and the reason, leaving it as it is.
class TIniFile {
  public:
    explicit TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

    const std::string& FileName() const { return FFileName; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The value as a signed 32-bit number, decimal or hexadecimal after "0x"
    // or "0X"; defaultValue when the key is missing or its value is not such
    // a number in full.
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;
    // ReadInteger, any value other than 0 being true.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Sets the key's value, adding the key at the end of its section and the
    // section at the end of the file when missing. Every other line of the
    // file stays as it was. The file is replaced only once its new content is
    // complete; a failure raises Exception naming the file and leaves the file
    // as it was.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Sets several keys of one section as WriteString does each, in one
    // rewrite of the file: all of them or, on failure, none.
    using TEntry = std::pair<std::string, std::string>;
    void WriteStrings(const std::string& section, const std::vector<TEntry>& entries);
    // Writes "1" or "0".
    void WriteBool(const std::string& section, const std::string& key, bool value);

  private:
    std::string FFileName;
};

// The number of an ini value as ReadInteger takes it; false when the text is
// not a decimal or 0x-prefixed hexadecimal number within 32 bits.
bool ParseIniInteger(const std::string& text, std::int32_t& value);
