#pragma once

#include <string>
#include <string_view>

// UTF-8 to and from the UTF-16 every wide Windows call takes. Invalid
// sequences become U+FFFD.
std::wstring Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::wstring_view utf16);

// The text of a Windows error code (GetLastError()), in UTF-8, without the
// line end the system appends.
std::string WindowsErrorText(unsigned long code);

// The reason for a Windows error code in the words the C library uses for
// the same failure ("Permission denied", "No space left on device"...), so
// messages read alike on every system; the system's own text otherwise.
std::string ReasonOfWindowsError(unsigned long code);
