/*
 * Checks the replaceable service behind ShowMessageBox. A recording box installs itself when
 * constructed, hands out its queued answers in order, and puts the earlier service back when
 * destroyed. With a null service set, questions get Cancel or No, and a plain note gets OK and
 * appears on standard error.
 */
#include "MessageBox.h"

#include <gtest/gtest.h>

TEST(MessageBox, RecordingServiceRecordsAndAnswersThenUninstalls) {
    IMessageBox* before = &MessageBoxService();
    {
        TRecordingMessageBox box;
        EXPECT_EQ(&MessageBoxService(), &box);
        box.Answers = {TMsgResult::Yes, TMsgResult::Cancel};
        EXPECT_EQ(ShowMessageBox("one", "C1", TMsgIcon::Question, TMsgButtons::YesNoCancel),
                  TMsgResult::Yes);
        EXPECT_EQ(ShowMessageBox("two", "C2", TMsgIcon::Question, TMsgButtons::YesNoCancel),
                  TMsgResult::Cancel);
        // Both queued answers are used up, so the reply is OK; leaving out the buttons argument
        // records a single OK button.
        EXPECT_EQ(ShowMessageBox("three", "C3", TMsgIcon::Warning), TMsgResult::OK);
        ASSERT_EQ(box.Shown.size(), 3u);
        EXPECT_EQ(box.Shown[2].Text, "three");
        EXPECT_EQ(box.Shown[2].Caption, "C3");
        EXPECT_EQ(box.Shown[2].Icon, TMsgIcon::Warning);
        EXPECT_EQ(box.Shown[2].Buttons, TMsgButtons::OK);
    }
    EXPECT_EQ(&MessageBoxService(), before);
}

TEST(MessageBox, WithoutAnyoneToAskTheDefaultServiceTakesTheHarmlessChoice) {
    SetMessageBoxService(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox("q?", "Confirm Close", TMsgIcon::Question, TMsgButtons::YesNoCancel),
              TMsgResult::Cancel);
    EXPECT_EQ(ShowMessageBox("q?", "Ask", TMsgIcon::Question, TMsgButtons::YesNo), TMsgResult::No);
    EXPECT_EQ(ShowMessageBox("note", "Warning", TMsgIcon::Warning), TMsgResult::OK);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Warning: note"), std::string::npos);
}
