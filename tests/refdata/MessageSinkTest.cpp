// The reference-data files show their warnings in the message box they are
// given; by default in whichever service is in use when a warning comes.

#include "TCodeList.h"
#include "THashList.h"

#include "RefDataTest.h"

#include <gtest/gtest.h>

namespace {

// Records like TRecordingMessageBox but without becoming the service.
struct TOwnBox : IMessageBox {
    TMsgResult Show(const std::string&, const std::string& caption, TMsgIcon,
                    TMsgButtons) override {
        Captions.push_back(caption);
        return TMsgResult::OK;
    }
    std::vector<std::string> Captions;
};

using MessageSink = RefDataTest;

TEST_F(MessageSink, AHashListShowsEveryWarningInTheBoxItWasGiven) {
    TOwnBox own;
    THashList list(PathOf("HashList.hld"), own);
    list.Merge(PathOf("missing.hld"));
    list.Merge(Put("update.hld", "0x61\ta\n"));
    EXPECT_EQ(own.Captions,
              (std::vector<std::string>{"Open Hash List", "Merge Hash List", "Open Hash List"}));
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(MessageSink, ACodeListShowsItsWarningInTheBoxItWasGiven) {
    TOwnBox own;
    TCodeList list(PathOf("CodeList.dat"), own);
    EXPECT_EQ(own.Captions, std::vector<std::string>{"Open Code List"});
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(MessageSink, TheDefaultBoxIsTheServiceInUseWhenTheWarningComes) {
    THashList list(Put("HashList.hld", "0x61\ta\n"));
    TRecordingMessageBox later;
    list.Merge(PathOf("missing.hld"));
    ASSERT_EQ(later.Shown.size(), 1u);
    EXPECT_EQ(later.Shown[0].Caption, "Merge Hash List");
    EXPECT_TRUE(Boxes.Shown.empty());
}

} // namespace
