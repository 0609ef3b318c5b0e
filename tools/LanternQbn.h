#pragma once

#include <ostream>

// Runs the lantern-qbn command line: argv[0] is the program, argv[1] the
// command. Writes results to out and diagnostics to err and returns the exit
// status: 0 success, 1 a file was refused or a command failed, 2 the command
// line was not understood.
int RunLanternQbn(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
