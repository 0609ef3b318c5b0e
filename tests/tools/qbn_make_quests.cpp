// Writes random quest files that the editor opens, each as large as records
// allow in a quest file, for the tool benchmarks:
//   qbn_make_quests FOLDER COUNT [SEED [mixed]]
// With "mixed", for comparing two builds of the tool: sizes, layouts and
// symbol tables vary, and about one file in eight is damaged (cut short, or
// one byte changed) so that the refusals are compared too.

#include "RandomQuest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TBytes MixedQuest(std::mt19937& random) {
    std::uniform_int_distribution<int> percent(0, 99);
    const int size = percent(random);
    const std::size_t maxBytes = size < 20 ? 60 + std::uniform_int_distribution<int>(0, 200)(random)
                                 : size < 70 ? std::uniform_int_distribution<int>(60, 8000)(random)
                                             : 65535;
    TBytes bytes =
        RandomQuest(random, maxBytes, percent(random) < 40, percent(random) < 50).Bytes();
    const int damage = percent(random);
    if (damage < 6 && bytes.size() > 1) {
        bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random));
    } else if (damage < 12) {
        const std::size_t at =
            std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
        bytes[at] = static_cast<std::uint8_t>(bytes[at] + 1 + percent(random));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "mixed") != 0)) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT [SEED [mixed]]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    std::mt19937 random(argc >= 4 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1u);
    const bool mixed = argc == 5;
    std::filesystem::create_directories(folder);
    std::size_t bytes = 0;
    for (long i = 0; i < count; ++i) {
        const TBytes quest =
            mixed ? MixedQuest(random) : RandomQuest(random, 65535, false, true).Bytes();
        char name[32];
        std::snprintf(name, sizeof name, "Q%07ld.qbn", i);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(quest.data()),
                  static_cast<std::streamsize>(quest.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / name).string().c_str());
            return 1;
        }
        bytes += quest.size();
    }
    std::printf("%ld files, %zu bytes\n", count, bytes);
    return 0;
}
