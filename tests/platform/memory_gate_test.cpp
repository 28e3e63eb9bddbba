/*
 * Checks that a gate with a byte limit blocks a caller while the total inside would exceed the
 * limit, and that destroying a pass hands its bytes back.
 */
#include "platform/memory_gate.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace varnock {
namespace {

TEST(MemoryGate, HoldsBackWhatDoesNotFitUntilBytesAreHandedBack) {
    MemoryGate gate(100);
    std::optional<MemoryGate::Pass> first(gate.enter(60));
    // Fits beside the first, so it does not wait.
    std::thread fitting([&] { const MemoryGate::Pass pass = gate.enter(40); });
    fitting.join();
    std::atomic<bool> entered { false };
    std::thread waiting([&] {
        const MemoryGate::Pass pass = gate.enter(41);
        entered = true;
    });
    // 60 + 41 is 101, one byte over, so this thread must still be blocked after the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
    first.reset();
    waiting.join();
    EXPECT_TRUE(entered);
}

TEST(MemoryGate, LetsInWorkLargerThanItselfWhenNobodyElseIsInside) {
    MemoryGate gate(100);
    { const MemoryGate::Pass alone = gate.enter(1000); }
    const MemoryGate::Pass full = gate.enter(100);
    // The gate is full, but a pass of 0 bytes still fits and must not block.
    const MemoryGate::Pass nothing = gate.enter(0);
}

} // namespace
} // namespace varnock
