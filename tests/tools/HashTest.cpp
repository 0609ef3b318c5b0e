// lantern-qbn hash: lines of the hash database format, for update files.

#include "ToolTest.h"

#include "ComputeHash.h"

#include <cstdio>

namespace {

std::string ExpectedLine(const std::string& text) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "0x%08lX", static_cast<unsigned long>(ComputeHash(text)));
    return std::string(hash) + "\t" + text + "\n";
}

} // namespace

TEST(HashCommand, PrintsOneHashListLineAgreeingWithComputeHashPerString) {
    const std::vector<std::string> strings = {
        "a",
        "abc",
        "aca",
        "QuestDone",
        "_item_",
        "x" + std::string(32, 'a'),
        "\xE9",             // a byte above 0x7F counts as negative
        "caf\xC3\xA9_name", // UTF-8 bytes too
    };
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
    EXPECT_NE(run.Out.find("0xFFFFFFE9\t\xE9\n"), std::string::npos);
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
