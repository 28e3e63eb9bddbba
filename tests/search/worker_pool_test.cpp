/*
 * Checks that forEach calls each index once and returns only when all calls are done, that it can
 * be nested, and that a thrown exception reaches the caller; counters are atomic because the
 * bodies may run on several threads at once.
 */
#include "search/worker_pool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace varnock {
namespace {

TEST(WorkerPool, CallsEachIndexOnceAndReturnsWhenAllAreDone) {
    for (const int threads : { 0, 1, 7 }) {
        WorkerPool workers(threads);
        std::vector<std::atomic<int>> calls(1000);
        workers.forEach(calls.size(), [&](std::size_t index) { ++calls[index]; });
        for (const auto& count : calls)
            EXPECT_EQ(count, 1) << threads << " threads";
        EXPECT_EQ(workers.submit([] { return 42; }).get(), 42);
    }
}

// Every worker busy in a forEach of its own must not wait for helpers that never start.
TEST(WorkerPool, ForEachInsideForEachFinishes) {
    WorkerPool workers(3);
    std::atomic<int> calls { 0 };
    // Eight outer calls outnumber the three workers, so the inner loops have to finish even when
    // no worker is free to help.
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
    // The throw at index 37 does not cut the run short: the other 99 calls are made as well.
    EXPECT_EQ(calls, 100);
}

} // namespace
} // namespace varnock
