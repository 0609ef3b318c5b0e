#pragma once

#include "QuestSections.h"

#include <cstdint>
#include <string>

// A record named as its page lists it, with its 1-based line in that list
// (its rank): "Items: Item #16740 (line 2)". Lint's findings and the undo
// steps name records so, to be found in the editor.
inline std::string RecordPlace(std::uint32_t section, const std::string& listText,
                               std::uint32_t line) {
    std::string place = SectionName(section);
    place += ": ";
    place += listText;
    place += " (line ";
    place += std::to_string(line);
    place += ')';
    return place;
}
