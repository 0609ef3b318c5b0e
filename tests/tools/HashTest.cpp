// lantern-qbn hash: lines of the hash database format, for update files.

#include "ToolTest.h"

#include "ComputeHash.h"
#include "TestSystem.h"

#include <cstdio>

namespace {

std::string ExpectedLine(const std::string& text) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "0x%08lX", static_cast<unsigned long>(ComputeHash(text)));
    return std::string(hash) + "\t" + text + "\n";
}

} // namespace

TEST(HashCommand, PrintsOneHashListLineAgreeingWithComputeHashPerString) {
    std::vector<std::string> strings = {
        "a",
        "abc",
        "aca",
        "QuestDone",
        "_item_",
        "x" + std::string(32, 'a'),
        "caf\xC3\xA9_name", // UTF-8 bytes too
    };
    // A byte above 0x7F counts as negative; alone it is no UTF-8 text, which
    // only a system passing arguments as bytes can hand over.
    if (NamesAreBytes())
        strings.push_back("\xE9");
    std::vector<std::string> args = {"hash"};
    args.insert(args.end(), strings.begin(), strings.end());
    const TToolRun run = RunTool(args);

    std::string expected;
    for (const std::string& text : strings)
        expected += ExpectedLine(text);
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(run.Status, 0);
    // Worked values of the hash, independent of ComputeHash.
    EXPECT_EQ(run.Out.substr(0, 28), "0x00000061\ta\n0x000002AB\tabc\n");
    EXPECT_NE(run.Out.find("0xFFFFFF9F\tx" + std::string(32, 'a') + "\n"), std::string::npos);
    if (NamesAreBytes()) {
        EXPECT_NE(run.Out.find("0xFFFFFFE9\t\xE9\n"), std::string::npos);
    }
}

TEST(HashCommand, RefusesStringsAnUpdateFileCannotCarryAndGoesOn) {
    const TToolRun run = RunTool({"hash", "good", "two words", "", "fine"});
    EXPECT_EQ(run.Out, ExpectedLine("good") + ExpectedLine("fine"));
    EXPECT_EQ(run.Err, "lantern-qbn: \"two words\": the string contains a blank, tab or line "
                       "break\nlantern-qbn: \"\": the string is empty\n");
    EXPECT_EQ(run.Status, 1);
}

TEST(HashCommand, AStringThatLooksLikeAnOptionFollowsADoubleDash) {
    const TToolRun run = RunTool({"hash", "--", "-dash"});
    EXPECT_EQ(run.Out, ExpectedLine("-dash"));
    EXPECT_EQ(run.Status, 0);
}
