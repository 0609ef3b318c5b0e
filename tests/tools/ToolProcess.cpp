#include "ToolProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A scratch file that goes away with its owner.
struct TScratch {
    std::string Path;
    explicit TScratch(const char* role) {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               (std::string("lantern-qbn-") + role + "-XXXXXX"))
                                  .string();
        int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw std::runtime_error("mkstemp failed");
        ::close(fd);
        Path = pattern;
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
        std::ofstream feed(in.Path, std::ios::binary);
        feed << input;
    }

    std::vector<std::string> words;
    if (setting.FileSizeLimit)
        words.insert(words.end(),
                     {"prlimit", "--fsize=" + std::to_string(setting.FileSizeLimit), "--"});
    if (setting.Unprivileged && ::geteuid() == 0)
        words.insert(words.end(),
                     {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    words.push_back(ToolPath());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string& outPath = setting.OutputTo.empty() ? out.Path : setting.OutputTo;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.Path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC | O_CREAT,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.Path.c_str(), O_WRONLY | O_TRUNC, 0);
    if (!setting.WorkDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, setting.WorkDir.c_str());

    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + words.front());

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    TToolRun run;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (setting.OutputTo.empty())
        run.Out = out.Content();
    run.Err = err.Content();
    return run;
}
