/*
 * Runs the tool as a child process with its three standard streams tied to scratch files, and
 * collects what it printed. RunTool and RunToolIn only fill in a TToolSetting and hand over to
 * RunToolWith, which saves the input to a file, builds the command line, runs it and reads the
 * results back. The scratch files go away when that function returns, so their contents are copied
 * into the TToolRun before then.
 */
#include "ToolProcess.h"

#include "TestSystem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace {

// A scratch file that goes away with its owner.
struct TScratch {
    std::string Path;
    explicit TScratch(const char* role) {
        std::random_device seed;
        std::mt19937_64 random(seed());
        // An empty Path means that no file has been created yet: a name already taken makes fopen
        // fail, and the next turn draws another.
        for (int attempt = 0; attempt < 100 && Path.empty(); ++attempt) {
            // Sixteen hexadecimal digits and the terminating zero.
            char suffix[17];
            std::snprintf(suffix, sizeof suffix, "%016llx",
                          static_cast<unsigned long long>(random()));
            const std::string candidate = (std::filesystem::temp_directory_path() /
                                           (std::string("lantern-qbn-") + role + "-" + suffix))
                                              .string();
            // "x": never one another run holds.
            if (std::FILE* file = std::fopen(candidate.c_str(), "wbx")) {
                std::fclose(file);
                Path = candidate;
            }
        }
        if (Path.empty())
            throw std::runtime_error("cannot create a scratch file");
    }
    ~TScratch() { std::remove(Path.c_str()); }
    std::string Content() const {
        std::ifstream in(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

} // namespace

std::string ToolPath() {
    return LANTERN_QBN_TOOL;
}

std::string FixturePath(const std::string& name) {
    return std::string(LANTERN_QBN_FIXTURES) + "/" + name;
}

TToolRun RunTool(const std::vector<std::string>& args, const std::string& input) {
    return RunToolIn({}, args, input);
}

TToolRun RunToolIn(const std::string& workDir, const std::vector<std::string>& args,
                   const std::string& input) {
    TToolSetting setting;
    setting.WorkDir = workDir;
    return RunToolWith(setting, args, input);
}

TToolRun RunToolWith(const TToolSetting& setting, const std::vector<std::string>& args,
                     const std::string& input) {
    TScratch in("in"), out("out"), err("err");
    {
        // The inner block closes the stream, so the whole input is in the file before the program
        // starts reading it.
        std::ofstream feed(in.Path, std::ios::binary);
        feed << input;
    }

    std::vector<std::string> words;
    // Each wrapper runs the words after its "--". With both set, prlimit starts setpriv, which
    // starts the tool, and the limit is inherited along the way.
    if (setting.FileSizeLimit)
        words.insert(words.end(),
                     {"prlimit", "--fsize=" + std::to_string(setting.FileSizeLimit), "--"});
    if (setting.Unprivileged && RunningAsRoot())
        words.insert(words.end(),
                     {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    words.push_back(ToolPath());
    words.insert(words.end(), args.begin(), args.end());
    const std::string& outPath = setting.OutputTo.empty() ? out.Path : setting.OutputTo;
    const int status = RunProgram(words, in.Path, outPath, err.Path, setting.WorkDir);
    TToolRun run;
    run.Status = status;
    // With OutputTo set, the scratch file for output is not used and Out stays empty.
    if (setting.OutputTo.empty())
        run.Out = out.Content();
    run.Err = err.Content();
    return run;
}
