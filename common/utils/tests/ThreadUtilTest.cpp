/*
 * Checks that ThreadUtil knows the main thread before any test runs and tells a worker thread
 * apart from it.
 */
#include "common/utils/ThreadUtil.h"

#include <gtest/gtest.h>
#include <thread>

using Tolvex::Common::Utils::ThreadUtil;

TEST(ThreadUtilTest, MainThreadIsRecordedAtStartUp) {
    ASSERT_TRUE(ThreadUtil::MainThread().has_value());
    EXPECT_EQ(*ThreadUtil::MainThread(), std::this_thread::get_id());
    EXPECT_TRUE(ThreadUtil::IsCurrentMainThread());
    // Starts as true so that the last check passes only if the worker stored false.
    bool onWorker = true;
    std::thread worker([&] { onWorker = ThreadUtil::IsCurrentMainThread(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}
