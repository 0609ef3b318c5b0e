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

// How else a run may be set up.
struct TToolSetting {
    std::string WorkDir;
    // Standard output goes to this file (left there) instead of being kept in Out.
    std::string OutputTo;
    // Largest file the tool may write, in bytes (prlimit --fsize); 0: no limit.
    unsigned long FileSizeLimit = 0;
    // When run by root, the tool runs as the unprivileged "nobody" (setpriv),
    // so that file permissions hold for it; run by anyone else, as that user.
    bool Unprivileged = false;
};
TToolRun RunToolWith(const TToolSetting& setting, const std::vector<std::string>& args,
                     const std::string& input = {});
