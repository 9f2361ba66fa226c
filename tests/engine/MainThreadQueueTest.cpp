/*
 * Checks that Run() carries out queued actions on the calling thread, in the order they were
 * queued, and takes only what was waiting when it began. The actions write to locals captured by
 * reference, and the tests compare that record with Pending() around each Run(). Producer threads
 * only enqueue, so the order of calls that matters is enqueue, join the producers, then one last
 * Run(). Throwing and empty actions must not disturb their neighbours.
 */
#include "engine/MainThreadQueue.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"

using engine::MainThreadQueue;

namespace {

TEST(MainThreadQueue, RunsActionsInQueueOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;
    // i is captured by value because the action runs after the loop has ended.
    for (int i = 0; i < 5; ++i) queue.Enqueue([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(queue.Pending(), 5u);
    EXPECT_TRUE(ran.empty());  // nothing runs before the queue point
    queue.Run();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(queue.Pending(), 0u);
    queue.Run();
    EXPECT_EQ(ran.size(), 5u);  // each action runs once
}

TEST(MainThreadQueue, ActionsQueuedDuringRunWaitForTheNextRun) {
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.Enqueue([&] {
        ran.push_back(1);
        // Queued from inside a running action, so it misses the current batch: the first Run()
        // gives 1 and 2, the second gives 3 and queues 4, the third gives 4.
        queue.Enqueue([&] {
            ran.push_back(3);
            queue.Enqueue([&] { ran.push_back(4); });
        });
    });
    queue.Enqueue([&] { ran.push_back(2); });

    queue.Run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Pending(), 1u);
    queue.Run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    queue.Run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

// Producers on other threads while the main thread keeps running frames:
// nothing is lost, each producer's actions keep their order, and every
// action runs on the main thread.
TEST(MainThreadQueue, ActionsFromOtherThreadsRunOnTheMainThreadInOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    MainThreadQueue queue;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);
    // A plain int and plain vectors are enough, since only actions touch them and those run one
    // after another inside Run().
    int offThread = 0;
    // Holds the main thread back until all four producers have started, so that its frames can
    // overlap with their enqueuing.
    std::atomic<int> started{0};

    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it while the threads start.
        producers.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kPerThread; ++i)
                queue.Enqueue([&, t, i] {
                    offThread += std::this_thread::get_id() != mainThread;
                    seen[t].push_back(i);
                });
        });
    }
    while (started < kThreads) std::this_thread::yield();
    for (int frame = 0; frame < 50; ++frame) queue.Run();  // frames while they produce
    for (auto& p : producers) p.join();
    // After the joins nothing more can be enqueued, so one Run() empties whatever the 50 frames
    // left behind.
    queue.Run();

    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(queue.Pending(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        // The size is asserted first so that the indexing below stays in range. Order is checked
        // within each producer only; how the four interleave is left open.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueue, ThrowingActionIsAWarningAndTheRestStillRun) {
    engine::LogCapture log;
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.Enqueue([&] { ran.push_back(1); });
    // Sits between two good actions to show that the exception stays inside Run() and that its
    // text reaches the log once.
    queue.Enqueue([] { throw std::runtime_error("boom"); });
    queue.Enqueue([&] { ran.push_back(2); });
    queue.Run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "boom"), 1);
}

TEST(MainThreadQueue, EmptyActionIsIgnored) {
    MainThreadQueue queue;
    // An empty action is dropped on entry, so it never counts as pending.
    queue.Enqueue(nullptr);
    EXPECT_EQ(queue.Pending(), 0u);
}

}  // namespace
