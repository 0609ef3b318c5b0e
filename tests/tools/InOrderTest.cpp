// The ordered parallel runner behind check and lint: results reach the
// printer in item order, no more than a few per worker are held at once
// however slow the printer is, and a printer that throws does not leave the
// workers hanging.

#include "InOrder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// Counts the results alive at any moment: made by a worker, gone once the
// printer is done with them.
struct TCounted {
    static inline std::atomic<int> Alive{0};
    static inline std::atomic<int> MostAlive{0};
    explicit TCounted(std::size_t value = 0) : Value(value) { Born(); }
    TCounted(TCounted&& other) noexcept : Value(other.Value) { Born(); }
    TCounted& operator=(TCounted&&) = default;
    ~TCounted() { --Alive; }
    static void Born() {
        const int now = ++Alive;
        int most = MostAlive.load();
        while (now > most && !MostAlive.compare_exchange_weak(most, now)) {
        }
    }
    std::size_t Value;
};

class InOrder : public ::testing::TestWithParam<std::tuple<std::size_t, unsigned>> {};

} // namespace

TEST_P(InOrder, ReportsEveryItemInOrderWithinTheWindow) {
    const auto [count, jobs] = GetParam();
    TCounted::Alive = 0;
    TCounted::MostAlive = 0;
    std::vector<std::size_t> seen;
    RunInOrder<TCounted>(
        count, jobs,
        [](std::size_t i) {
            // Later items finish first now and then, so that they wait for
            // earlier ones.
            if (i % 7 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            return TCounted(i);
        },
        [&](const TCounted& result) {
            // A printer slower than the workers: without a bound they would
            // run ahead to the end.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            seen.push_back(result.Value);
        });
    ASSERT_EQ(seen.size(), count);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(seen[i], i);
    // Each worker holds one result being made and the window holds the rest;
    // the printer one more, and the moves account for a few temporaries.
    const int bound = static_cast<int>(InOrderAheadPerWorker * jobs + 2 * jobs + 2);
    EXPECT_LE(TCounted::MostAlive.load(), bound);
    EXPECT_EQ(TCounted::Alive.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InOrder,
                         ::testing::Values(std::make_tuple(0u, 4u), std::make_tuple(1u, 4u),
                                           std::make_tuple(500u, 1u), std::make_tuple(500u, 2u),
                                           std::make_tuple(2000u, 8u)));

TEST(InOrderRunner, APrinterThatThrowsStopsTheWorkers) {
    std::atomic<std::size_t> started{0};
    EXPECT_THROW(RunInOrder<std::size_t>(
                     100000, 4,
                     [&](std::size_t i) {
                         ++started;
                         return i;
                     },
                     [](std::size_t i) {
                         if (i == 10)
                             throw std::runtime_error("output failed");
                     }),
                 std::runtime_error);
    // The window kept the workers close behind the printer.
    EXPECT_LT(started.load(), 11u + InOrderAheadPerWorker * 4 + 4);
}
