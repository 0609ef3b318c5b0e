#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The one place where the core's 8-bit strings meet QString.
//
// Hash strings, HashList.hld, CodeList.dat and the model's messages are bytes
// in the game's 8-bit character set. They are shown and typed as Latin-1:
// every byte maps to exactly one character (U+0000..U+00FF) and back, so a
// string read from a file is shown and written again unchanged, and a hash
// computed from typed text equals the one computed from the file's bytes.
// Paths are not hash strings: they go through PathToQString/PathFromQString.

// Bytes to text; never fails.
QString ToQString(std::string_view bytes);

// Text to bytes; nullopt when a character has no 8-bit form (above U+00FF).
std::optional<std::string> ToBytes(const QString& text);

// Paths are UTF-8 in the core on every system, with the system's own
// separators; these are how a path crosses to and from QString (Qt's
// encodeName would use the ANSI code page on Windows).
QString PathToQString(const std::string& utf8Path);
std::string PathFromQString(const QString& path);

// A tooltip that shows text as it is. Qt takes a tooltip that looks like HTML
// for rich text; such a text is handed over escaped instead, so a database
// string "<h1>Big</h1>" reads as typed.
QString PlainToolTip(const QString& text);

// A hash as the database file writes it: "0x" and eight upper-case digits.
QString HashText(std::uint32_t hash);
