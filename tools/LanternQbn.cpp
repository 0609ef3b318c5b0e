/*
 * Implements the command line: it declares the subcommands with CLI11, parses the arguments into
 * local variables and runs the one command that was given. The Run functions write results to out
 * and complaints to err and return an exit status, while refusals mostly travel as exceptions to
 * the handlers at the end of RunLanternQbn. Statuses pass through Finished, which flushes out and
 * turns lost output into a failure. RunDiff is the exception to the pattern: it reports its own
 * reading errors, because its status 1 already means that the quests differ.
 */
#include "LanternQbn.h"

#include "AppPath.h"
#include "CQBNFile.h"
#include "CheckCommand.h"
#include "DumpCommand.h"
#include "Exception.h"
#include "HashLine.h"
#include "LintCommand.h"
#include "QuestDiff.h"
#include "QuestJsonCommands.h"
#include "QuestSections.h"
#include "ReadableFile.h"
#include "TDescriptorOutput.h"
#include "THashList.h"
#include "TToolMessageBox.h"
#include "ToolData.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

namespace {

const char* const ProgramName = "lantern-qbn";

// A data file named on the command line must be a file to read: a missing
// one, a folder, and a FIFO, device or socket (which would be waited on for
// ever) are usage errors, with the reason. A file too large is left to its
// reader, which calls it damaged.
const CLI::Validator ReadableDataFile(
    [](std::string& path) -> std::string {
        const CReadableFile file(path, UINT64_MAX);
        // CLI11 takes an empty string as acceptance and any other text as the error to show.
        if (file.IsOpen())
            return {};
        return path + ": " + file.Reason();
    },
    "FILE", "ReadableDataFile");

// check ---------------------------------------------------------------------

int RunCheck(const std::vector<std::string>& paths, unsigned jobs, std::ostream& out,
             std::ostream& err) {
    const std::vector<TQuestPath> files = FindQuestFiles(paths);
    // Only a message: with nothing to check, no file fails and the status is still 0.
    if (files.empty())
        err << ProgramName << ": no quest files found\n";
    // Called on this thread in the order of files, so the lines need no lock and come out the same
    // whatever the number of jobs.
    const std::size_t failed = CheckQuestFiles(files, jobs, [&](const TCheckResult& result) {
        out << result.Path << ": " << result.Message << '\n';
        if (!result.Warnings.empty()) {
            // Keep a warning next to its file's line on a shared terminal.
            out.flush();
            for (const std::string& warning : result.Warnings)
                err << result.Path << ": " << warning << '\n';
        }
    });
    out.flush();
    return failed == 0 ? 0 : 1;
}

// dump ----------------------------------------------------------------------

int RunDump(const std::string& path, const std::string& hashesPath, const std::string& codesPath,
            std::ostream& out) {
    std::unique_ptr<CQBNFile> quest;
    // Caught only to put the path in front of the reason; the exception then goes on to
    // RunLanternQbn, which prints it and returns 1.
    try {
        quest = std::make_unique<CQBNFile>(path, nullptr);
    } catch (const Exception& error) {
        throw Exception(path + ": " + error.Message());
    }
    // A missing data file is only warned about: the dump then names nothing.
    const TToolData data = LoadToolData(hashesPath, codesPath);
    DumpQuest(*quest, *data.Hashes, *data.Codes, out);
    out.flush();
    return 0;
}

// diff ----------------------------------------------------------------------

// Like diff(1): 0 the same, 1 different, 2 trouble.
constexpr int DiffTrouble = 2;

// Errors in reading the quests or the data files are caught here and give 2. Left to the handlers
// in RunLanternQbn they would give 1, which a script takes for "the quests differ".
int RunDiff(const std::string& pathA, const std::string& pathB, bool json,
            const std::string& hashesPath, const std::string& codesPath, std::ostream& out,
            std::ostream& err) {
    std::unique_ptr<CQBNFile> a, b;
    // Each pair ties a path to the pointer it fills, so both files share one error path. A is read
    // first; when both are bad, only A is reported.
    for (const auto& [path, quest] : {std::pair{&pathA, &a}, std::pair{&pathB, &b}}) {
        try {
            *quest = std::make_unique<CQBNFile>(*path, nullptr);
        } catch (const Exception& error) {
            err << ProgramName << ": " << *path << ": " << error.Message() << '\n';
            return DiffTrouble;
        }
    }
    TToolData data;
    try {
        data = LoadToolData(hashesPath, codesPath);
    } catch (const Exception& error) {
        err << ProgramName << ": " << error.Message() << '\n';
        return DiffTrouble;
    }
    const std::vector<TQuestDifference> differences = DiffQuests(*a, *b, *data.Hashes, *data.Codes);
    if (json) {
        // The ordered kind of JSON keeps the keys in the order they are assigned below, so the
        // output is stable to read and compare.
        nlohmann::ordered_json all = nlohmann::ordered_json::array();
        for (const TQuestDifference& difference : differences) {
            // Indexed by the value of Kind, so these names must stay in the order of the
            // enumerators of TKind; a kind added there needs a name at the same position here.
            static const char* const kinds[] = {"header", "symbol table", "changed", "inserted",
                                                "removed"};
            nlohmann::ordered_json entry;
            entry["Change"] = kinds[static_cast<int>(difference.Kind)];
            // Section 0 marks a difference that belongs to no record section. Its Section and
            // Record are then null instead of a made-up name.
            const bool isRecord = difference.Section != 0;
            entry["Section"] = isRecord ? nlohmann::ordered_json(SectionName(difference.Section))
                                        : nlohmann::ordered_json(nullptr);
            // Ranks count from 1, so 0 means that the file has no such record: an inserted record
            // has null for A and its rank for B.
            const auto rank = [](std::uint32_t r) {
                return r ? nlohmann::ordered_json(r) : nlohmann::ordered_json(nullptr);
            };
            entry["A"] = rank(difference.RankA);
            entry["B"] = rank(difference.RankB);
            entry["Record"] = isRecord ? nlohmann::ordered_json(difference.Record)
                                       : nlohmann::ordered_json(nullptr);
            // An inserted or removed record is reported whole, with no single field to compare, so
            // Field, Old and New are null for it. For the other kinds they are strings, even when
            // empty.
            const bool hasValues = difference.Kind != TQuestDifference::TKind::Inserted &&
                                   difference.Kind != TQuestDifference::TKind::Removed;
            const auto text = [&](const std::string& value) {
                return hasValues ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
            };
            // Unlike the values above, a name is judged by its own content: empty means there is
            // none to give, whatever the kind of difference.
            const auto name = [&](const std::string& value) {
                return value.empty() ? nlohmann::ordered_json(nullptr)
                                     : nlohmann::ordered_json(value);
            };
            entry["Field"] = text(difference.Field);
            entry["Old"] = text(difference.Old);
            entry["New"] = text(difference.New);
            entry["OldName"] = name(difference.OldName);
            entry["NewName"] = name(difference.NewName);
            all.push_back(std::move(entry));
        }
        // Printed even without differences, as an empty array, so that a reader of the JSON always
        // gets a document.
        out << all.dump(2) << '\n';
    } else {
        for (const TQuestDifference& difference : differences)
            out << DifferenceLine(difference) << '\n';
    }
    return differences.empty() ? 0 : 1;
}

// hash ----------------------------------------------------------------------

int RunHash(const std::vector<std::string>& strings, std::ostream& out, std::ostream& err) {
    int status = 0;
    // A bad string does not end the loop: the remaining ones are still printed, and the status
    // stays 1 to tell that the output is not complete.
    for (const std::string& text : strings) {
        // A line the database cannot read back would spoil a whole update file.
        if (const char* problem = THashList::StringProblem(text)) {
            err << ProgramName << ": \"" << text << "\": " << problem << '\n';
            status = 1;
            continue;
        }
        out << HashLine(text);
    }
    out.flush();
    return status;
}

// Output that did not all arrive is a failure like any other: a full disk or a
// file-size limit must not pass for a complete dump or export.
int Finished(int status, std::ostream& out, std::ostream& err) {
    // Buffered text may fail only when it is pushed out, so the stream is flushed before its state
    // is tested.
    out.flush();
    if (out)
        return status;
    // The system's reason is known only to a TDescriptorOutput. With any other stream buffer the
    // cast gives null, and the message goes without a reason.
    const auto* descriptor = dynamic_cast<const TDescriptorOutput*>(out.rdbuf());
    const int reason = descriptor ? descriptor->Failure() : 0;
    err << ProgramName << ": cannot write standard output"
        << (reason ? ": " + std::generic_category().message(reason) : std::string()) << '\n';
    // Replaces the command's own status, even a 0.
    return 1;
}

} // namespace

int RunLanternQbn(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // Without /proc the data files are looked for beside the path we were run by.
    if (ExecutablePath().empty() && argc > 0 && argv[0])
        SetExecutablePath(argv[0]);
    TToolMessageBox boxes(err);

    CLI::App app{"Checks, dumps, exports and imports quest files (.qbn) and computes variable "
                 "hashes.",
                 ProgramName};
    app.set_version_flag("--version", std::string(ProgramName) + " " + LANTERN_VERSION);
    // Exactly one command must be given, otherwise parse throws. The dispatch at the end relies on
    // this.
    app.require_subcommand(1);
    // Options are -x and --xx on every system: a path beginning with "/" (a
    // Windows path from the drive's root) is a path, not a "/option".
    app.allow_windows_style_options(false);
    app.footer("Exit status: 0 success, 1 a file was refused or a command failed, 2 usage "
               "error.\nRun '" +
               std::string(ProgramName) + " COMMAND --help' for a command's options.\n");

    std::vector<std::string> checkPaths;
    // Stays 0 when the option is not given, which means one thread per core further down. The
    // range check starts at 1, so 0 cannot be typed.
    unsigned jobs = 0;
    CLI::App* check = app.add_subcommand(
        "check", "Say for each quest file whether the editor opens it, and if not, why");
    check
        ->add_option("PATH", checkPaths,
                     "Quest files, or folders searched recursively for names ending in .qbn "
                     "(any case)")
        ->required();
    check->add_option("-j,--jobs", jobs, "Files read at the same time (default: one per core)")
        ->check(CLI::Range(1u, 1024u));
    check->footer("Prints 'PATH: OK' or 'PATH: MESSAGE' per file, sorted by path. Exit status 0 "
                  "when every file is OK, 1 when any is not.\n");

    // The two data paths stay empty unless their options are given, and the validator runs only on
    // values from the command line. Finding the default files is thus left to LoadToolData.
    std::string dumpFile, hashesPath, codesPath;
    CLI::App* dump =
        app.add_subcommand("dump", "Show the header and every record of a quest file as text");
    // No ReadableDataFile check here: a quest file that cannot be read is a refusal with status 1,
    // whereas a bad data file is a usage error with status 2.
    dump->add_option("FILE", dumpFile, "Quest file")->required();
    dump->add_option("--hashes", hashesPath,
                     "Hash database naming the hashes (default: HashList.hld beside the tool)")
        ->check(ReadableDataFile);
    dump->add_option("--codes", codesPath,
                     "Code-record type list naming the code types (default: CodeList.dat beside "
                     "the tool)")
        ->check(ReadableDataFile);

    // An exportOutput left empty stands for standard output.
    std::string exportFile, exportOutput;
    CLI::App* exportCommand =
        app.add_subcommand("export", "Write a whole quest file as a JSON document");
    exportCommand->add_option("FILE", exportFile, "Quest file")->required();
    exportCommand->add_option("-o,--output", exportOutput,
                              "JSON file to write (default: standard output)");

    std::string importInput, importOutput;
    CLI::App* importCommand =
        app.add_subcommand("import", "Build a quest file from a JSON document made by export");
    importCommand->add_option("IN", importInput, "JSON document ('-' for standard input)")
        ->required();
    importCommand
        ->add_option("-o,--output", importOutput,
                     "Quest file to write, replaced only when complete; or a folder, to write "
                     "NAME.qbn there")
        ->required();

    // Each command has variables of its own, although several options share a name. They are bound
    // by reference, so they must outlive the call to parse.
    std::vector<std::string> lintPaths;
    unsigned lintJobs = 0;
    bool lintJson = false;
    std::string lintHashes, lintCodes;
    CLI::App* lint = app.add_subcommand(
        "lint", "Find references to missing records, duplicate indexes and unknown code types");
    lint->add_option("PATH", lintPaths,
                     "Quest files, or folders searched recursively for names ending in .qbn "
                     "(any case)")
        ->required();
    lint->add_option("-j,--jobs", lintJobs, "Files read at the same time (default: one per core)")
        ->check(CLI::Range(1u, 1024u));
    lint->add_flag("--json", lintJson, "Print the findings as one JSON array");
    lint->add_option("--hashes", lintHashes,
                     "Hash database knowing the names (default: the shipped HashList.hld)")
        ->check(ReadableDataFile);
    lint->add_option("--codes", lintCodes,
                     "Code-record type list (default: the shipped CodeList.dat)")
        ->check(ReadableDataFile);
    lint->footer("Prints 'PATH: SECTION: RECORD (line N): error: MESSAGE' or '...: note: "
                 "MESSAGE' per finding, sorted by path, naming each record as the editor's page "
                 "lists it, with its line in that list (e.g. 'Items: Item #16740 (line 2)'). "
                 "With --json each finding is an object with Path, Section, Record (the line), "
                 "Name (the record's list text), Severity and Message. Exit status 1 when any "
                 "error was found, 0 when only notes or none.\n");

    // Plain options without a reading check, as for dump; RunDiff reports a bad quest file itself,
    // with status 2.
    std::string diffA, diffB, diffHashes, diffCodes;
    bool diffJson = false;
    CLI::App* diff =
        app.add_subcommand("diff", "Show how two quest files differ, record by record");
    diff->add_option("A", diffA, "The first quest file")->required();
    diff->add_option("B", diffB, "The second quest file")->required();
    diff->add_flag("--json", diffJson, "Print the differences as one JSON array");
    diff->add_option("--hashes", diffHashes,
                     "Hash database naming the hashes (default: the shipped HashList.hld)")
        ->check(ReadableDataFile);
    diff->add_option("--codes", diffCodes,
                     "Code-record type list naming the code types (default: the shipped "
                     "CodeList.dat)")
        ->check(ReadableDataFile);
    diff->footer(
        "Records of the sections with an Index are matched by Index, Code records by their "
        "longest common sequence of equal records. One line per difference, sorted by section "
        "and record:\n"
        "  Header: FIELD OLD -> NEW\n"
        "  SECTION A/B: changed RECORD: FIELD OLD -> NEW\n"
        "  SECTION -/B: inserted RECORD\n"
        "  SECTION A/-: removed RECORD\n"
        "  SymbolTable: N byte(s) OLD -> M byte(s) NEW\n"
        "where A and B are the record's ranks in each file. Exit status 0 when the quests are "
        "the same, 1 when they differ, 2 on a usage error or a file that cannot be read.\n");

    std::vector<std::string> hashStrings;
    CLI::App* hash = app.add_subcommand(
        "hash", "Print the hash database line of each string, for hash update files");
    hash->add_option("STRING", hashStrings, "Variable names")->required();

    // A mistyped command would otherwise only be told that one is required.
    if (argc > 1 && argv[1] && argv[1][0] != '-') {
        const std::string word = argv[1];
        std::string commands;
        bool known = false;
        // The filter that accepts everything is needed: without one, CLI11 returns just the
        // commands already parsed, and at this point there are none.
        for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
            known = known || command->get_name() == word;
            commands += (commands.empty() ? "" : ", ") + command->get_name();
        }
        if (!known) {
            err << ProgramName << ": unknown command '" << word << "'; the commands are "
                << commands << ".\nRun '" << ProgramName << " --help' for more.\n";
            return 2;
        }
    }

    // CLI11 also throws for --help and --version, with exit code 0. The exit call prints the help
    // to out or the error to err, and its various nonzero codes are all folded into 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error, out, err);
        // Help text goes through Finished too, so a --help that could not be written ends with 1
        // and not 0.
        return Finished(status == 0 ? 0 : 2, out, err);
    }

    try {
        // At most one of these tests holds, so their order does not matter.
        if (check->parsed())
            return Finished(RunCheck(checkPaths, jobs, out, err), out, err);
        if (dump->parsed())
            return Finished(RunDump(dumpFile, hashesPath, codesPath, out), out, err);
        if (exportCommand->parsed()) {
            ExportQuestFile(exportFile, exportOutput, out);
            // The document may have gone to out, so a full disk there must still turn this 0 into
            // a failure.
            return Finished(0, out, err);
        }
        if (importCommand->parsed()) {
            // A refused document or a failed write arrives as an exception, so coming back from
            // this call means success.
            ImportQuestFile(importInput, importOutput);
            return Finished(0, out, err);
        }
        if (hash->parsed())
            return Finished(RunHash(hashStrings, out, err), out, err);
        if (diff->parsed()) {
            // Output that did not all arrive is trouble, not a difference.
            const int status = Finished(
                RunDiff(diffA, diffB, diffJson, diffHashes, diffCodes, out, err), out, err);
            // Finished has returned 1 if the stream failed, so the stream is asked again here to
            // tell that case from a real difference.
            return out ? status : DiffTrouble;
        }
        if (lint->parsed())
            return Finished(RunLint(lintPaths, lintJobs, lintJson, lintHashes, lintCodes, out, err),
                            out, err);
    } catch (const Exception& error) {
        // Called for its flush and its message: what was printed before the failure comes out
        // ahead of the error line, and lost output is mentioned as well. Its result is dropped
        // because the status is 1 either way.
        Finished(1, out, err);
        err << ProgramName << ": " << error.Message() << '\n';
        return 1;
    } catch (const std::exception& error) {
        Finished(1, out, err);
        err << ProgramName << ": " << error.what() << '\n';
        return 1;
    }
    // Reached only if no command was parsed, which require_subcommand has already made a parse
    // error; the status matches that of a usage error.
    return 2;
}
