// export writes its document straight from the records; it must be the text
// the JSON library writes for ExportQuest's value, byte for byte, whatever the
// quest holds: empty sections, a symbol table, names that need escapes.

#include "CQBNFile.h"
#include "QuestJson.h"
#include "RandomQuest.h"
#include "TToolMessageBox.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(ExportText, IsTheLibrarysTextOfTheExportedValue) {
    std::mt19937 random(3);
    const char* const names[] = {"A0C00Y01", "", "WITH\"QUOTE\\", "TAB\tÉ", "\x7F"};
    for (int n = 0; n < 40; ++n) {
        const std::size_t size = n % 4 == 0 ? 60 : n % 4 == 1 ? 200 : n % 4 == 2 ? 5000 : 65535;
        const TBytes bytes = RandomQuest(random, size, n % 2 == 1).Bytes();
        TMessageCollector quiet;
        const CQBNFile quest(bytes, nullptr, quiet);
        const std::string name = names[n % std::size(names)];
        EXPECT_EQ(ExportQuestText(quest, name), ExportQuest(quest, name).dump(2) + "\n")
            << "quest " << n;
    }
}

TEST(ExportText, ANameThatIsNotUtf8IsRefusedAsByTheLibrary) {
    const CQBNFile quest(nullptr);
    EXPECT_THROW(ExportQuest(quest, "\xFF").dump(2), TJson::exception);
    EXPECT_THROW(ExportQuestText(quest, "\xFF"), TJson::exception);
}
