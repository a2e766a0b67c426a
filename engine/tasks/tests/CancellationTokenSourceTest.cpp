/*
 * Checks that cancelling runs the registered callbacks once and in order, that a disposed
 * registration is skipped, and that a callback which throws is logged without stopping the next
 * one.
 */
#include "engine/tasks/CancellationTokenSource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

TEST(CancellationTokenSourceTest, CancelRunsCallbacksOnceInOrder) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> ran;
    token.Register([&] { ran.push_back(1); });
    CancellationRegistration removed = token.Register([&] { ran.push_back(99); });
    token.Register([&] { ran.push_back(2); });
    // Disposing the middle registration before Cancel keeps 99 out of the list, while 1 and 2 keep
    // their order.
    removed.Dispose();
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
    source.Cancel();
    // The second Cancel must do nothing: if it ran the callbacks again, the list would be 1, 2, 1,
    // 2.
    source.Cancel();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
    token.Register([&] { ran.push_back(3); }); // already cancelled: runs at once
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(CancellationTokenSourceTest, NoneIsNeverCancelledAndCallbackFailuresAreLogged) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());

    LogCapture log;
    CancellationTokenSource source;
    bool second = false;
    source.Token().Register([] { throw std::runtime_error("callback failed"); });
    // Registered after the throwing callback, so the flag is set only if Cancel goes on past the
    // failure.
    source.Token().Register([&] { second = true; });
    source.Cancel();
    EXPECT_TRUE(log.Contains("callback failed"));
    EXPECT_TRUE(second);
}

} // namespace
} // namespace Engine
