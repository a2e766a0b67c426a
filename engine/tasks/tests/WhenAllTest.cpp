/*
 * Combines several tasks into one and completes their sources in a chosen order, to separate the
 * order of finishing from the order in the list. WhenAll waits for every input, even after a
 * failure, while WhenAny settles with the first one to finish, whether it succeeded or not.
 */
#include "engine/tasks/WhenAll.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/tasks/tests/AsyncTestKit.h"

namespace Engine {
namespace {

class WhenAllTest : public Testing::AsyncTest {};

TEST_F(WhenAllTest, GivesTheResultsInTheGivenOrder) {
    TaskCompletionSource<int> a;
    TaskCompletionSource<int> b;
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{a.Task(), b.Task()});
    // The second task finishes first on purpose; the result must still be {1, 2}, by position.
    b.SetResult(2);
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult(1);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));
    // With nothing to wait for, the combined task is complete at once.
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST_F(WhenAllTest, CarriesTheFirstExceptionOnlyAfterAllFinished) {
    TaskCompletionSource<> a;
    TaskCompletionSource<> b;
    TaskCompletionSource<> c;
    Task<> all = WhenAll(std::vector<Task<>>{a.Task(), b.Task(), c.Task()});
    // b fails before a, yet the exception expected below is a's: "first" means first in the list,
    // not first in time.
    b.SetException(std::make_exception_ptr(std::runtime_error("b failed")));
    a.SetException(std::make_exception_ptr(std::runtime_error("a failed")));
    EXPECT_FALSE(all.IsCompleted());
    c.SetResult();
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.Result();
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "a failed");
    }
}

TEST_F(WhenAllTest, VariadicFormsGiveATupleOrNothing) {
    TaskCompletionSource<int> number;
    TaskCompletionSource<> signal;
    TaskCompletionSource<std::string> text;
    auto mixed = WhenAll(number.Task(), signal.Task(), text.Task());
    auto voids = WhenAll(signal.Task(), signal.Task());
    number.SetResult(4);
    text.SetResult("four");
    EXPECT_FALSE(mixed.IsCompleted());
    signal.SetResult();
    ASSERT_TRUE(mixed.IsCompletedSuccessfully());
    EXPECT_EQ(std::get<0>(mixed.Result()), 4);
    // The text is at index 2 because the task without a value still takes up slot 1 of the tuple.
    EXPECT_EQ(std::get<2>(mixed.Result()), "four");
    EXPECT_TRUE(voids.IsCompletedSuccessfully());
}

TEST_F(WhenAllTest, WhenAnyGivesTheIndexOfTheFirstToFinish) {
    TaskCompletionSource<int> a;
    TaskCompletionSource<int> b;
    Task<size_t> any = WhenAny(std::vector<Task<int>>{a.Task(), b.Task()});
    EXPECT_FALSE(any.IsCompleted());
    // A failure counts as finishing, so the answer is index 1 and the later result of a does not
    // change it. The exception stays in b's own task.
    b.SetException(std::make_exception_ptr(std::runtime_error("b")));
    a.SetResult(1);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_THROW(b.Task().Result(), std::runtime_error);

    TaskCompletionSource<> late;
    // late is never set, but the second task is already done, so the index can be read
    // immediately.
    EXPECT_EQ(WhenAny(late.Task(), a.Task()).Result(), 1u);
    // An empty list could never produce an index, and the call itself throws instead of returning
    // a task.
    EXPECT_THROW(WhenAny(std::vector<Task<int>>{}), ArgumentException);
}

} // namespace
} // namespace Engine
