#pragma once

#include <string>
#include <string_view>

// The line of the hash database and its update files for a string:
// "0x%08lX\t%s\n" of ComputeHash(text) and text.
std::string HashLine(std::string_view text);
