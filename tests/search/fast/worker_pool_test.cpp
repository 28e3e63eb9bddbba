/*
 * Runs forEach and submit on pools of several sizes and counts the calls in atomics, since they
 * may run on different threads. The tests read those counters after forEach has returned or
 * thrown, and so rely on no call still running by then.
 */
#include "search/fast/worker_pool.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace varnock {
namespace {

TEST(WorkerPool, CallsEachIndexOnceAndReturnsWhenAllAreDone) {
    // Zero threads is a valid pool size as well, for forEach and for submit.
    for (const int threads : { 0, 1, 7 }) {
        WorkerPool workers(threads);
        // Atomics cannot be moved, so the vector gets its full size at once.
        std::vector<std::atomic<int>> calls(1000);
        workers.forEach(calls.size(), [&](std::size_t index) { ++calls[index]; });
        for (const auto& count : calls)
            EXPECT_EQ(count, 1) << threads << " threads";
        EXPECT_EQ(workers.submit([] { return 42; }).get(), 42);
    }
}

// Memory-hungry calls are kept to so many at a time.
TEST(WorkerPool, RunsAtMostSoManyCallsAtOnce) {
    WorkerPool workers(6);
    std::atomic<int> running { 0 };
    std::atomic<int> most { 0 };
    workers.forEach(
        200,
        [&](std::size_t) {
            const int now = ++running;
            // A failed exchange reloads seen, so the loop ends once this count is stored or
            // another thread has stored one at least as high.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);)
                ;
            // Keeps calls open long enough to overlap, or the peak might never reach 2.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            --running;
        },
        3);
    EXPECT_LE(most, 3);
    EXPECT_GE(most, 2);
}

// Every worker busy in a forEach of its own must not wait for helpers that never start.
TEST(WorkerPool, ForEachInsideForEachFinishes) {
    WorkerPool workers(3);
    std::atomic<int> calls { 0 };
    workers.forEach(8, [&](std::size_t) { workers.forEach(50, [&](std::size_t) { ++calls; }); });
    EXPECT_EQ(calls, 8 * 50);
}

TEST(WorkerPool, HandsTheFirstFailureToTheCaller) {
    WorkerPool workers(4);
    std::atomic<int> calls { 0 };
    EXPECT_THROW(workers.forEach(100,
                                 [&](std::size_t index) {
                                     ++calls;
                                     if (index == 37)
                                         throw std::runtime_error("index 37");
                                 }),
                 std::runtime_error);
    // Index 37 is counted before it throws, and the other 99 calls must still run.
    EXPECT_EQ(calls, 100);
}

} // namespace
} // namespace varnock
