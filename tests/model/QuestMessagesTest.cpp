// A quest file shows its warnings in the message box it is given, so that each
// window or each file of a tool run gets its own.

#include "CQBNFile.h"

#include "MessageBox.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Records like TRecordingMessageBox but without becoming the service.
struct TOwnBox : IMessageBox {
    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon,
                    TMsgButtons) override {
        Shown.push_back(caption + ": " + text);
        return TMsgResult::OK;
    }
    std::vector<std::string> Shown;
};

// A quest with a symbol table and no records.
TBytes SymbolTableQuest() {
    TBytes bytes(15, 0);
    bytes.push_back(1);
    bytes.insert(bytes.end(), 20, 0);
    for (int i = 0; i < 11; ++i)
        bytes.insert(bytes.end(), {60, 0});
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

using QuestMessages = TempFolderTest;

TEST_F(QuestMessages, TheSymbolTableWarningGoesToTheBoxGivenAndNotToTheService) {
    const std::string path = Put("SYM.QBN", SymbolTableQuest());
    TRecordingMessageBox service;
    TOwnBox own;
    CQBNFile quest(path, nullptr, own);
    ASSERT_EQ(own.Shown.size(), 1u);
    EXPECT_EQ(own.Shown[0].rfind("Warning: This file contains a Symbol Table", 0), 0u)
        << own.Shown[0];
    EXPECT_TRUE(service.Shown.empty());
    EXPECT_EQ(&quest.Messages, &own);
}

TEST_F(QuestMessages, WithoutABoxTheServiceInUseWhenTheWarningComesGetsIt) {
    const std::string path = Put("SYM.QBN", SymbolTableQuest());
    TRecordingMessageBox earlier;
    {
        TRecordingMessageBox service;
        CQBNFile quest(path, nullptr);
        EXPECT_EQ(service.Shown.size(), 1u);
    }
    EXPECT_TRUE(earlier.Shown.empty());
}

} // namespace
