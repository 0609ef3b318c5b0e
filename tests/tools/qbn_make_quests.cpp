// Writes random quest files that the editor opens, each as large as records
// allow in a quest file, for the check benchmark:
//   qbn_make_quests FOLDER COUNT [SEED]

#include "RandomQuest.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT [SEED]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    std::mt19937 random(argc == 4 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1u);
    std::filesystem::create_directories(folder);
    std::size_t bytes = 0;
    for (long i = 0; i < count; ++i) {
        const TBytes quest = RandomQuest(random, 65535, false, true).Bytes();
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
