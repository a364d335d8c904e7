// The semaphore: its count, its timed wait, and a waiter that a signal
// wakes without a post staying blocked.

#include "core/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

namespace {

TEST(SemaphoreTest, CountsPostsAndWaits) {
    Semaphore semaphore(2);
    semaphore.wait();
    EXPECT_EQ(semaphore.value(), 1u);
    semaphore.post();
    semaphore.post();
    EXPECT_EQ(semaphore.value(), 3u);
    EXPECT_TRUE(semaphore.waitTimeout(0));
    EXPECT_TRUE(semaphore.waitTimeout(0));
    EXPECT_TRUE(semaphore.waitTimeout(0));
    EXPECT_FALSE(semaphore.waitTimeout(0));
    EXPECT_FALSE(semaphore.waitTimeout(20));
    EXPECT_EQ(Semaphore(-3).value(), 0u);
}

std::atomic<int> g_signals{0};

void countSignal(int) {
    ++g_signals;
}

TEST(SemaphoreTest, AWaiterWokenBySignalsWaitsOnForThePost) {
    struct sigaction action = {};
    action.sa_handler = countSignal;
    struct sigaction old = {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);

    Semaphore semaphore(0);
    std::atomic<bool> started{false};
    std::atomic<bool> through{false};
    std::thread waiter([&] {
        started = true;
        semaphore.wait();
        through = true;
    });
    while (!started) {
        std::this_thread::yield();
    }
    // Every signal is seen by the waiter's thread, and none lets it through.
    for (int i = 1; i <= 20; ++i) {
        pthread_kill(waiter.native_handle(), SIGUSR1);
        while (g_signals < i) {
            std::this_thread::yield();
        }
        EXPECT_FALSE(through);
    }
    semaphore.post();
    waiter.join();
    EXPECT_TRUE(through);
    EXPECT_EQ(semaphore.value(), 0u);
    sigaction(SIGUSR1, &old, nullptr);
}

} // namespace
