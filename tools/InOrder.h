#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// Runs work(i) for i = 0 .. count-1 on jobs threads (0: one per core) and
// hands each result to report(result) on the calling thread, in the order of
// i, as soon as it and all results before it are known. work runs on the
// workers, must be safe to run at once for different i and must not throw.
template <class TResult, class TWork, class TReport>
void RunInOrder(std::size_t count, unsigned jobs, TWork&& work, TReport&& report) {
    if (jobs == 0)
        jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, count));

    std::vector<TResult> results(count);
    std::vector<bool> done(count, false);
    std::mutex lock;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};

    // Workers take the next item in order, so results arrive roughly in the
    // order they are reported and the caller can print while others work.
    auto run = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            TResult result = work(i);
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
        pool.emplace_back(run);

    for (std::size_t i = 0; i < count; ++i) {
        TResult result;
        {
            std::unique_lock<std::mutex> hold(lock);
            finished.wait(hold, [&] { return done[i]; });
            result = std::move(results[i]);
        }
        report(result);
    }
}
