// lantern-qbn dump: the golden dump of a small fixture holding every record
// kind, and the failures.

#include "ToolTest.h"

using DumpCommand = TToolTest;

namespace {

// Both data files are named explicitly, so the names in the dump come from the fixtures and not
// from whatever lies beside the tool.
std::vector<std::string> WithFixtureData(const std::string& quest) {
    return {"dump",     quest,
            "--hashes", FixturePath("HashList.hld"),
            "--codes",  FixturePath("CodeList.dat")};
}

// Counts line breaks, not lines: "a\nb" gives 1, because a last line without a break is not
// counted.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST_F(DumpCommand, MatchesTheGoldenDumpOfTheFixture) {
    const TToolRun run = RunTool(WithFixtureData(FixturePath("A0A00Y07.qbn")));
    EXPECT_EQ(run.Out, GetText(FixturePath("A0A00Y07.dump")));
    // The fixture carries a symbol table, which the editor warns about.
    EXPECT_NE(run.Err.find("Warning: This file contains a Symbol Table as 11th section.\n"
                           "Lantern does not edit it: it is kept unchanged when the quest is "
                           "saved.\n"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Status, 0);
}

TEST_F(DumpCommand, UsesTheDataFilesBesideTheToolByDefault) {
    const TToolRun run = RunTool({"dump", FixturePath("A0A00Y07.qbn")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Only the number of lines is compared with the golden dump, so text resolved from the default
    // data files may differ from the fixture's.
    EXPECT_EQ(LineCount(run.Out), LineCount(GetText(FixturePath("A0A00Y07.dump"))));
    EXPECT_EQ(run.Err.find("Could not find"), std::string::npos) << run.Err;
}

TEST_F(DumpCommand, ARefusedFileFailsWithTheEditorsMessageAndNoDump) {
    TBytes bytes = OneOfEach().Bytes();
    // Changed after the quest is serialised, so this one byte is all that differs from a
    // well-formed file.
    bytes[15] = 3;
    const std::string path = Put("BAD.QBN", bytes);
    const TToolRun run = RunTool(WithFixtureData(path));
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "lantern-qbn: " + path + ": EQBNUnexpected : Bad Value for 11th section flag3\n");
    EXPECT_EQ(run.Status, 1);
}

TEST_F(DumpCommand, ABadHashDatabaseFailsWithItsMessage) {
    // The hash of "a" is 0x61, so 0x62 does not belong to this string and the line is refused.
    const std::string hashes = PutText("HashList.hld", "0x00000062\ta\n");
    const TToolRun run = RunTool({"dump", FixturePath("A0A00Y07.qbn"), "--hashes", hashes});
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("lantern-qbn: " + hashes + ": Bad Hash value in Hash List file."),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Status, 1);
}

TEST_F(DumpCommand, ADataFileThatDoesNotExistIsAUsageError) {
    // Nothing was put at this path. A missing data file exits with 2, while one with bad contents
    // exits with 1.
    const TToolRun run =
        RunTool({"dump", FixturePath("A0A00Y07.qbn"), "--codes", PathOf("none.dat")});
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Status, 2);
}
