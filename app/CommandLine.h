#pragma once

#include <string>
#include <vector>

// The editor's command line: lantern [OPTION]... [FILE]...
// Read twice: once before the application object exists, so that --help and
// --version need no display, and once after Qt has taken out the options it
// knows (-platform, -style ...), which would otherwise count as unknown.
struct TCommandLine {
    enum class TAction { Run, Help, Version, Error };
    TAction Action = TAction::Run;
    // The quest files to open after start-up, as given, in order.
    std::vector<std::string> Files;
    // With Error: what is wrong, e.g. "unknown option '--foo'".
    std::string Error;
};

// arguments are those after the program's name. "--help"/"-h" and
// "--version" win over anything else before a "--"; every argument after "--"
// is a file, even one that begins with "-"; a lone "-" is a file too.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The arguments after the program's name, from the whole argument list.
std::vector<std::string> ArgumentsOf(const std::vector<std::string>& withProgramName);

// What --help and --version print, each ending in a newline.
std::string CommandLineHelp();
std::string VersionText();

// path made absolute against the working folder and without "." or ".."
// parts; empty stays empty.
std::string AbsolutePath(const std::string& path);
