#include "TIniFile.h"

#include "Exception.h"
#include "HexDigits.h"
#include "NativeFiles.h"
#include "ReadableFile.h"
#include "SafeSave.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An options file holds a few short lines.
constexpr std::uint64_t MaxIniFileSize = 1 * MiB;

// One line of the file as it stands, its terminator kept apart so that lines
// written back keep the file's own line endings.
struct TLine {
    std::string Text;
    std::string End;
};

std::vector<TLine> SplitLines(const std::string& content) {
    std::vector<TLine> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t stop = content.find('\n', start);
        if (stop == std::string::npos) {
            // A last line cut off after its CR: the CR is its line end, as it
            // is once a line follows it, so the line reads the same before
            // and after a write adds one.
            std::string text = content.substr(start);
            std::string end;
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
                end = "\r";
            }
            lines.push_back({std::move(text), std::move(end)});
            break;
        }
        std::size_t textEnd = stop > start && content[stop - 1] == '\r' ? stop - 1 : stop;
        lines.push_back(
            {content.substr(start, textEnd - start), content.substr(textEnd, stop + 1 - textEnd)});
        start = stop + 1;
    }
    return lines;
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// What a line means: a section header, a key, or nothing (blank, comment or
// a line without "=").
struct TParsed {
    enum { Other, Section, Key } Kind = Other;
    std::string Name;
    std::string Value;
};

TParsed Parse(const std::string& text) {
    TParsed parsed;
    std::string line = Trim(text);
    if (line.empty() || line[0] == ';' || line[0] == '#')
        return parsed;
    if (line[0] == '[') {
        parsed.Kind = TParsed::Section;
        parsed.Name = Trim(line.substr(1, line.find(']') - 1));
        return parsed;
    }
    std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return parsed;
    parsed.Kind = TParsed::Key;
    parsed.Name = Trim(line.substr(0, equals));
    parsed.Value = Trim(line.substr(equals + 1));
    if (parsed.Value.size() >= 2 && (parsed.Value.front() == '"' || parsed.Value.front() == '\'') &&
        parsed.Value.back() == parsed.Value.front())
        parsed.Value = parsed.Value.substr(1, parsed.Value.size() - 2);
    return parsed;
}

// Where a key sits: the line of its section's header and of the key itself,
// and the line after which a missing key of that section is added.
struct TLocation {
    std::optional<std::size_t> Header;
    std::optional<std::size_t> Key;
    std::size_t LastInSection = 0;
};

TLocation Locate(const std::vector<TLine>& lines, const std::string& section,
                 const std::string& key) {
    TLocation where;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TParsed parsed = Parse(lines[i].Text);
        if (parsed.Kind == TParsed::Section) {
            if (where.Header)
                break;
            if (SameName(parsed.Name, section))
                where.Header = where.LastInSection = i;
        } else if (parsed.Kind == TParsed::Key && where.Header) {
            where.LastInSection = i;
            if (SameName(parsed.Name, key)) {
                where.Key = i;
                break;
            }
        }
    }
    return where;
}

// The whole content, or nothing with the reason: not a regular file (a FIFO
// would make reading wait for ever, a device never end), larger than an ini
// file can sensibly be, a line beyond MaxTextLineLength, or unreadable.
std::optional<std::string> ReadContent(const std::string& path, std::string& reason,
                                       bool& missing) {
    std::string content;
    const CReadableFile::TState state = ReadWholeFile(path, MaxIniFileSize, content, reason);
    missing = state == CReadableFile::TState::Missing;
    if (state != CReadableFile::TState::Open)
        return std::nullopt;
    std::size_t lineNumber = 1;
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = content.find('\n', start);
        const std::size_t end = stop == std::string::npos ? content.size() : stop;
        if (end - start > MaxTextLineLength) {
            reason = "line " + std::to_string(lineNumber) + " is longer than " +
                     std::to_string(MaxTextLineLength) + " bytes";
            return std::nullopt;
        }
        if (stop == std::string::npos)
            return content;
        start = stop + 1;
        ++lineNumber;
    }
}

} // namespace

bool ParseIniInteger(const std::string& text, std::int32_t& value) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    bool hex =
        text.size() > pos + 1 && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X');
    if (hex)
        pos += 2;
    if (pos == text.size())
        return false;

    const std::uint64_t limit = hex ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    std::uint64_t number = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0 || (!hex && digit > 9))
            return false;
        number = number * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        if (number > limit)
            return false;
    }
    // Hexadecimal takes all 32 bits, so 0xFFFFFFFF is -1.
    std::uint32_t bits = static_cast<std::uint32_t>(number);
    if (negative)
        bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    std::string reason;
    bool missing;
    const std::optional<std::string> content = ReadContent(FFileName, reason, missing);
    if (!content)
        return defaultValue;
    std::vector<TLine> lines = SplitLines(*content);
    TLocation where = Locate(lines, section, key);
    if (!where.Key)
        return defaultValue;
    return Parse(lines[*where.Key].Text).Value;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    std::int32_t value;
    if (!ParseIniInteger(ReadString(section, key, ""), value))
        return defaultValue;
    return value;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    WriteStrings(section, {{key, value}});
}

void TIniFile::WriteStrings(const std::string& section, const std::vector<TEntry>& entries) {
    // What cannot be read is never written over: a FIFO or device stays what
    // it is, and a damaged file keeps what it holds. Whether the file may be
    // changed at all is the safe replace's question.
    std::string content;
    std::string reason;
    bool missing;
    if (std::optional<std::string> read = ReadContent(FFileName, reason, missing))
        content = std::move(*read);
    else if (!missing)
        throw Exception("Cannot write " + FFileName + ": " + reason);

    std::vector<TLine> lines = SplitLines(content);
    // A new file's lines end in LF on every system, so that the file is the
    // same wherever it was written; an existing file keeps the ends it has.
    std::string newLine = "\n";
    for (const TLine& line : lines)
        if (!line.End.empty() && line.End.back() == '\n') {
            newLine = line.End;
            break;
        }
    auto insertAfter = [&](std::size_t index, std::vector<TLine> added) {
        if (lines[index].End.empty())
            lines[index].End = newLine;
        else if (lines[index].End == "\r")
            lines[index].End = "\r\n";
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, added.begin(),
                     added.end());
    };

    for (const auto& [key, value] : entries) {
        const std::string entry = key + "=" + value;
        TLocation where = Locate(lines, section, key);
        if (where.Key) {
            lines[*where.Key].Text = entry;
        } else if (where.Header) {
            insertAfter(where.LastInSection, {{entry, newLine}});
        } else if (lines.empty()) {
            lines = {{"[" + section + "]", newLine}, {entry, newLine}};
        } else {
            std::vector<TLine> added;
            if (!Trim(lines.back().Text).empty())
                added.push_back({"", newLine});
            added.push_back({"[" + section + "]", newLine});
            added.push_back({entry, newLine});
            insertAfter(lines.size() - 1, added);
        }
    }

    std::string written;
    for (const TLine& line : lines)
        written += line.Text + line.End;
    ReplaceFileSafely(FFileName, [&](const std::string& tempPath) {
        // On the disk before it replaces the old file, so that a crash
        // leaves one whole file or the other.
        std::FILE* out = OpenFile(tempPath, "wb");
        bool done = out && std::fwrite(written.data(), 1, written.size(), out) == written.size();
        done = out && FlushToDisk(out) && done;
        if (out && std::fclose(out) != 0)
            done = false;
        if (!done)
            throw Exception("Cannot write " + FFileName);
    });
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}
