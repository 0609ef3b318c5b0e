#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Called first thing in main. A write beyond the file-size limit then fails
// as an error the program reports (SIGXFSZ ignored where the system has it),
// instead of a signal ending the program before it can clean up; standard
// output and error write bytes exactly as given (no CR added before LF on
// Windows), so the programs print the same bytes on every system.
void PrepareProcess();

// The program's arguments as UTF-8, argv[0] included. Windows hands main()
// its arguments in the ANSI code page, which cannot hold every file name, so
// there they are read again from the system's UTF-16 command line (while argv
// still matches it: once a library has taken its options out of argv, argv
// as it is).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// One write to descriptor fd (1 standard output, 2 standard error): the count
// of bytes written, or -1 with errno set.
long long WriteToDescriptor(int fd, const char* data, std::size_t size);

// The path the editor records as its own at start-up: on POSIX argv[0] as
// the program was started (a link to it keeps the link's folder); on Windows
// the module's path, since argv[0] there may come without a folder.
std::string StartedAs(const char* argv0);

// The executable's path as the system tells it; empty when it cannot.
std::string SystemExecutablePath();
