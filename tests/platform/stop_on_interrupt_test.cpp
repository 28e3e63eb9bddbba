#include "interrupt.h"
#include "platform/stop_on_interrupt.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace varnock {
namespace {

// Windows calls the handler on a thread of its own, a little later.
bool becomesTrue(const std::atomic<bool>& flag) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return flag;
}

// Ctrl-C stops the job as Stop does and the program lives on to write its last lines, then exits
// as a shell counts Ctrl-C (130), on Windows too; a later job starts unstopped.
TEST(StopOnInterrupt, CtrlCSetsTheStopFlagAndCountsAsSigint) {
    std::atomic<bool> stop { false };
    {
        const StopOnInterrupt interrupt(stop);
        EXPECT_EQ(interrupt.stoppedBy(), 0);
        ASSERT_TRUE(testing::interruptThisProcess());
        EXPECT_TRUE(becomesTrue(stop));
        EXPECT_EQ(interrupt.stoppedBy(), SIGINT);
    }
    std::atomic<bool> nextStop { false };
    const StopOnInterrupt next(nextStop);
    EXPECT_EQ(next.stoppedBy(), 0);
    EXPECT_FALSE(nextStop);
}

} // namespace
} // namespace varnock
