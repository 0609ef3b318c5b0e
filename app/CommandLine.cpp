/*
 * Turns the program's arguments into an action, a list of files and an error text, and supplies
 * the help and version texts. ArgumentsOf drops the program name, which ParseCommandLine would
 * otherwise take for a file. AbsolutePath works separately, on one path at a time.
 */
#include "CommandLine.h"

#include "NativeFiles.h"

#include <filesystem>
#include <system_error>

#ifndef LANTERN_VERSION
#define LANTERN_VERSION "unknown"
#endif

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            line.Files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // Returns at once, so Files holds just the names seen before this option.
            line.Action = TCommandLine::TAction::Help;
            return line;
        } else if (argument == "--version") {
            // Help still wins when it comes later.
            line.Action = TCommandLine::TAction::Version;
        } else if (line.Error.empty()) {
            // The first unknown option is kept; parsing goes on, since a later --help or --version
            // still wins.
            line.Error = "unknown option '" + argument + "'";
        }
    }
    // "--foo --version" stays Version, although Error is filled in.
    if (line.Action == TCommandLine::TAction::Run && !line.Error.empty())
        line.Action = TCommandLine::TAction::Error;
    return line;
}

std::vector<std::string> ArgumentsOf(const std::vector<std::string>& withProgramName) {
    if (withProgramName.empty())
        return {};
    // begin() + 1 needs at least one element, hence the test above.
    return {withProgramName.begin() + 1, withProgramName.end()};
}

std::string CommandLineHelp() {
    return "Usage: lantern [OPTION]... [FILE]...\n"
           "Edit quest files (.qbn). Each FILE opens in a quest window of its own\n"
           "once the editor has started; one that cannot be read is reported and\n"
           "the others still open.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "      --         take every argument after it as a FILE\n"
           "\n"
           "Qt's own options (-platform, -style, -display ...) are accepted too.\n"
           "The options are kept in ./Lantern.ini, in the working folder.\n";
}

std::string VersionText() {
    return std::string("lantern ") + LANTERN_VERSION + "\n";
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code error;
    // With the error argument a failure comes back as a code instead of an exception, and the path
    // is then returned unchanged.
    std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
    if (error)
        return path;
    // Works on the text alone, so the file need not exist: with /work as working folder,
    // "a/../b.qbn" gives "/work/b.qbn".
    return Utf8FromPath(absolute.lexically_normal());
}
