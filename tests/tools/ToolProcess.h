#pragma once

// Runs the built lantern-qbn as a user would: a separate process with its own
// arguments, standard input, output, error stream and exit status.

#include <string>
#include <vector>

struct TToolRun {
    int Status = -1; // exit status, or -1 when the process did not exit normally
    std::string Out;
    std::string Err;
};

// Path of the tool under test (set by the build).
std::string ToolPath();
// Folder of the golden fixtures in the source tree.
std::string FixturePath(const std::string& name);

// Runs the tool with args, feeding it input on standard input; waits for it.
TToolRun RunTool(const std::vector<std::string>& args, const std::string& input = {});

// Runs the tool's commands in workDir (the tool's paths are then relative to it).
TToolRun RunToolIn(const std::string& workDir, const std::vector<std::string>& args,
                   const std::string& input = {});
