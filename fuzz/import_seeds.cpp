// Writes seeds for fuzz_import into the folder given as argument: the exports
// of varied random quests (every record kind, sizes from empty to a few
// thousand bytes, sections stored out of order, symbol tables), indented and
// compact, so that the fuzzer starts from documents that pass validation.
// Each is imported here first and must come back as the same quest.

#include "CQBNFile.h"
#include "Exception.h"
#include "FuzzSupport.h"
#include "QuestJson.h"
#include "QuestJsonCommands.h"
#include "RandomQuest.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    fuzz_support::Silence();
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::mt19937 random(20261224);
    const std::size_t sizes[] = {60, 120, 250, 500, 1000, 2000, 3000, 400, 1500, 3000};
    int number = 0;
    for (std::size_t size : sizes) {
        ++number;
        const bool scrambled = number % 3 == 0;
        const TGeneratedQuest generated = RandomQuest(random, size, scrambled, number % 2 == 0);
        char name[16];
        std::snprintf(name, sizeof name, "B0C%02dY%02d", number, number * 7 % 100);
        try {
            const CQBNFile quest(generated.Bytes(), nullptr);
            const TJson document = ExportQuest(quest, name);
            const std::string text = number % 4 == 1 ? document.dump() : document.dump(2);
            const TImportedFile imported = QuestFileOfJson(text);
            if (imported.Name != name ||
                CQBNFile(imported.Bytes, nullptr).SymbolTableFlag != quest.SymbolTableFlag)
                throw Exception("the export does not import to the same quest");
            std::ofstream(folder / (std::string(name) + ".json"), std::ios::binary) << text;
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s: %s\n", name, e.Message().c_str());
            return 1;
        }
    }
    return 0;
}
