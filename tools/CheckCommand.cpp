#include "CheckCommand.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "TToolMessageBox.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

TCheckResult CheckQuestFile(const TQuestPath& file) {
    TCheckResult result;
    result.Path = file.Path;
    if (!file.Problem.empty()) {
        result.Message = file.Problem;
        return result;
    }
    TMessageCollector boxes;
    try {
        CQBNFile quest(file.Path, nullptr, boxes);
        result.Ok = true;
        result.Message = "OK";
    } catch (const Exception& error) {
        result.Message = error.Message();
    } catch (const std::exception& error) {
        result.Message = error.what();
    }
    result.Warnings = std::move(boxes.Shown);
    return result;
}

std::size_t CheckQuestFiles(const std::vector<TQuestPath>& files, unsigned jobs,
                            const std::function<void(const TCheckResult&)>& report) {
    const std::size_t count = files.size();
    if (jobs == 0)
        jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, count));

    std::vector<TCheckResult> results(count);
    std::vector<bool> done(count, false);
    std::mutex lock;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};

    // Workers take the next file in order, so results arrive roughly in the
    // order they are reported and the caller can print while others read.
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            TCheckResult result = CheckQuestFile(files[i]);
            {
                std::lock_guard<std::mutex> hold(lock);
                results[i] = std::move(result);
                done[i] = true;
            }
            finished.notify_one();
        }
    };
    std::vector<std::jthread> pool;
    pool.reserve(jobs);
    for (unsigned j = 0; j < jobs; ++j)
        pool.emplace_back(work);

    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        TCheckResult result;
        {
            std::unique_lock<std::mutex> hold(lock);
            finished.wait(hold, [&] { return done[i]; });
            result = std::move(results[i]);
        }
        if (!result.Ok)
            ++failed;
        report(result);
    }
    return failed;
}
