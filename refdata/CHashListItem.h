#pragma once

#include <cstdint>
#include <string_view>

// One entry of the hash database: a variable hash and the string it was
// computed from. The database keeps its own zero-terminated copy of every
// string for as long as the entry lives; Text views that copy.
class CHashListItem {
  public:
    CHashListItem(std::uint32_t hash, std::string_view text) : Hash(hash), Text(text) {}

    std::uint32_t Hash;
    std::string_view Text;
};
