#pragma once

#include <cstdint>
#include <string_view>

// One line of HashList.hld or of a hash update file, read as the line pattern
// "0x%08lX\t%s" reads it: "0x", one to eight hexadecimal digits of either case
// (a ninth digit already belongs to the string), any white space, then the
// first word; anything after that word is ignored.
struct CHashLine {
    enum class TKind {
        Entry,      // hash and string
        Bad,        // not both: the readers skip the line
        Uncarryable // a string the database could not write back
    };

    // Text views the line given to Parse.
    static CHashLine Parse(std::string_view line);

    TKind Kind = TKind::Bad;
    std::uint32_t Hash = 0;     // as written on the line
    std::uint32_t Computed = 0; // ComputeHash of Text, taken in the same pass
    std::string_view Text;
    const char* Problem = nullptr; // why an Uncarryable string cannot be held
};
