#pragma once

// Names for a large hash database: parts glued together and cut to 5 to 24
// bytes, the same sequence for the same seed.

#include <cstddef>
#include <random>
#include <string>

template <std::size_t N> std::string MakeName(std::mt19937& random, const char* const (&parts)[N]) {
    std::uniform_int_distribution<std::size_t> pick(0, N - 1);
    std::uniform_int_distribution<std::size_t> length(5, 24);
    const std::size_t target = length(random);
    std::string name;
    while (name.size() < target)
        name += parts[pick(random)];
    name.resize(target);
    return name;
}
