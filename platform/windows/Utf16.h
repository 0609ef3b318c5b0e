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
