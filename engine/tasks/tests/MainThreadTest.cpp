/*
 * Checks the queue behind MainThread::Post and MainThread::Pump: work runs in posting order, on
 * the thread that pumps, and an exception in one item is logged without losing the next. The
 * fixture's SetUp makes the test thread the main thread, so each test can pump directly.
 */
#include "engine/tasks/MainThread.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/tasks/tests/AsyncTestKit.h"

namespace Engine {
namespace {

class MainThreadTest : public Testing::AsyncTest {};

TEST_F(MainThreadTest, PumpRunsWhatWasPostedInOrderAndLaterPostsNextTime) {
    std::vector<int> order;
    MainThread::Post([&] { order.push_back(1); });
    MainThread::Post([&] {
        order.push_back(2);
        // Posted while Pump is running, so it must wait for the next call; otherwise 4 would
        // already be in the list after the first Pump.
        MainThread::Post([&] { order.push_back(4); });
    });
    MainThread::Post([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    MainThread::Pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    MainThread::Pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MainThreadTest, PostsFromOtherThreadsRunOnTheMainThread) {
    std::mutex mutex;
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> posters;
    for (int i = 0; i < 4; ++i) {
        posters.emplace_back([&] {
            for (int j = 0; j < 50; ++j) {
                MainThread::Post([&] {
                    std::lock_guard lock(mutex);
                    ranOn.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    for (auto& t : posters) {
        t.join();
    }
    // The posters are joined first, so this one Pump finds all 4 * 50 = 200 items queued.
    MainThread::Pump();
    ASSERT_EQ(ranOn.size(), 200u);
    for (auto id : ranOn) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    EXPECT_TRUE(MainThread::IsMainThread());
}

TEST_F(MainThreadTest, AnExceptionInPostedWorkIsLoggedAndTheRestRuns) {
    LogCapture log;
    bool later = false;
    MainThread::Post([] { throw std::runtime_error("posted work failed"); });
    MainThread::Post([&] { later = true; });
    MainThread::Pump();
    EXPECT_TRUE(log.Contains("posted work failed"));
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(later);
}

TEST_F(MainThreadTest, OtherThreadsAreNotTheMainThread) {
    // Starts as true, so a false result can only come from the other thread's write.
    bool other = true;
    std::thread([&] { other = MainThread::IsMainThread(); }).join();
    EXPECT_FALSE(other);
}

} // namespace
} // namespace Engine
