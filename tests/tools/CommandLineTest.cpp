// The command line itself: help, version and usage errors.

#include "ToolTest.h"

namespace {

// One command line and its expected answer. Shows need be only a fragment, so help texts can grow
// without breaking a row.
struct TUsage {
    const char* Name;
    std::vector<std::string> Args;
    int Status;
    const char* Shows; // part of standard output (status 0) or error (status 2)
};

// Asking for help or the version is a success with status 0. A usage error is 2, which keeps it
// apart from the 1 that check returns for a bad quest. The rows with x.qbn and in.json do not
// create these files, as the arguments alone must be refused.
const TUsage Usages[] = {
    {"ToolHelp", {"--help"}, 0, "Usage: lantern-qbn [OPTIONS] SUBCOMMAND"},
    {"ToolHelpListsCheck", {"--help"}, 0, "check"},
    {"ToolHelpListsHash", {"--help"}, 0, "hash"},
    {"Version", {"--version"}, 0, "lantern-qbn "},
    {"CheckHelp", {"check", "--help"}, 0, "Usage: lantern-qbn check [OPTIONS] PATH..."},
    {"DumpHelp", {"dump", "--help"}, 0, "--hashes"},
    {"ExportHelp", {"export", "--help"}, 0, "-o,--output"},
    {"ImportHelp", {"import", "--help"}, 0, "-o,--output"},
    {"HashHelp", {"hash", "--help"}, 0, "STRING"},
    {"NoCommand", {}, 2, "A subcommand is required"},
    {"UnknownCommand",
     {"frobnicate"},
     2,
     "lantern-qbn: unknown command 'frobnicate'; the commands are check, dump, export, import, "
     "lint, diff, hash.\nRun 'lantern-qbn --help' for more.\n"},
    {"LintHelp", {"lint", "--help"}, 0, "--json"},
    {"DiffHelp", {"diff", "--help"}, 0, "Exit status 0 when the quests are the same"},
    {"LintWithoutPath", {"lint"}, 2, "PATH is required"},
    {"CheckWithoutPath", {"check"}, 2, "PATH is required"},
    {"CheckWithUnknownOption", {"check", "--fast", "x.qbn"}, 2, "--fast"},
    {"CheckWithNoThreads", {"check", "-j", "0", "x.qbn"}, 2, "--jobs"},
    {"DumpWithoutFile", {"dump"}, 2, "FILE is required"},
    {"ImportWithoutOutput", {"import", "in.json"}, 2, "--output is required"},
    {"HashWithoutString", {"hash"}, 2, "STRING is required"},
};

// No files are needed here, so the plain parameterized fixture is enough.
class CommandLine : public testing::TestWithParam<TUsage> {};

} // namespace

TEST_P(CommandLine, AnswersWithItsStatus) {
    const TUsage& c = GetParam();
    const TToolRun run = RunTool(c.Args);
    EXPECT_EQ(run.Status, c.Status);
    // The status expected by the row, not the one returned, picks the stream. Help printed to
    // standard error therefore fails.
    const std::string& shown = c.Status == 0 ? run.Out : run.Err;
    EXPECT_NE(shown.find(c.Shows), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(Usages),
                         [](const auto& info) { return std::string(info.param.Name); });
