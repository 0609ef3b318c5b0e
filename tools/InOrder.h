#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Finished results a worker may keep ahead of the printer, per worker. Enough
// that a slow file does not leave the others idle, few enough that memory
// does not grow with the number of files when printing is the slower side.
constexpr std::size_t InOrderAheadPerWorker = 4;

// Runs work(i) for i = 0 .. count-1 on jobs threads (0: one per core) and
// hands each result to report(result) on the calling thread, in the order of
// i, as soon as it and all results before it are known. work runs on the
// workers, must be safe to run at once for different i and must not throw.
// At most a few results per worker are held at any time: a worker waits
// before starting an item while that many are finished or under way ahead of
// the one to be reported next. If report throws, the workers stop after the
// item at hand and the exception goes on to the caller.
template <class TResult, class TWork, class TReport>
void RunInOrder(std::size_t count, unsigned jobs, TWork&& work, TReport&& report) {
    if (jobs == 0)
        jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, count));
    if (jobs <= 1) {
        // Nothing to overlap with: no threads, no window.
        for (std::size_t i = 0; i < count; ++i) {
            TResult result = work(i);
            report(result);
        }
        return;
    }

    const std::size_t window = InOrderAheadPerWorker * jobs;
    // Item i lives in slot i % window from when it is finished until it is
    // reported; a worker only starts item i once i < reported + window, so no
    // two items in flight share a slot.
    std::vector<std::optional<TResult>> slots(window);
    std::size_t next = 0;     // the next item to start
    std::size_t reported = 0; // items handed to report
    bool stop = false;
    std::mutex lock;
    std::condition_variable finished; // the printer waits for its item
    std::condition_variable room;     // workers wait for the window to move

    auto run = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock<std::mutex> hold(lock);
                room.wait(hold, [&] { return stop || next >= count || next < reported + window; });
                if (stop || next >= count)
                    return;
                i = next++;
            }
            TResult result = work(i);
            {
                std::lock_guard<std::mutex> hold(lock);
                slots[i % window].emplace(std::move(result));
            }
            finished.notify_one();
        }
    };

    // Declared after the pool, so destroyed first: whichever way the printer
    // leaves, the workers are told to stop before the pool joins them.
    struct TStopper {
        std::mutex& Lock;
        bool& Stop;
        std::condition_variable& Room;
        ~TStopper() {
            {
                std::lock_guard<std::mutex> hold(Lock);
                Stop = true;
            }
            Room.notify_all();
        }
    };
    std::vector<std::jthread> pool;
    const TStopper stopper{lock, stop, room};
    pool.reserve(jobs);
    for (unsigned j = 0; j < jobs; ++j)
        pool.emplace_back(run);

    for (std::size_t i = 0; i < count; ++i) {
        std::optional<TResult> result;
        {
            std::unique_lock<std::mutex> hold(lock);
            std::optional<TResult>& slot = slots[i % window];
            finished.wait(hold, [&] { return slot.has_value(); });
            result.swap(slot);
            reported = i + 1;
        }
        room.notify_one();
        report(*result);
    }
}
