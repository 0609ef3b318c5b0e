#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// Work of the hash database split into parts, each on a thread of its own.

// Threads besides this one for work that splits: a few, as the parts share
// the memory bus and the machine is shared too.
inline std::size_t HelperThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min<std::size_t>(cores - 1, 3);
}

// Runs work(part) for every part in [0, parts), all but the first on
// threads of their own (or here, when no thread can be had); returns when
// all are done and raises the first part's failure.
template <class TWork> void InParallel(std::size_t parts, TWork&& work) {
    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::size_t started = 1;
    try {
        threads.reserve(parts);
        for (; started < parts; ++started)
            threads.emplace_back(run, started);
    } catch (...) {
    }
    run(0);
    for (std::size_t part = started; part < parts; ++part)
        run(part);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
