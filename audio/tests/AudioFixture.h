#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/tasks/Task.h"
#include "engine/testing/EngineFixture.h"

namespace Tolvex::Audio::Testing {

// An engine fixture for audio loading, whose steps also wait on worker threads: frames run until the condition
// holds, with a short real-time pause between them, for at most a few seconds.
class AudioFixture : public ::Engine::Testing::EngineFixture {
protected:
    ::testing::AssertionResult RunUntil(const std::function<bool()>& condition,
                                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return ::testing::AssertionFailure() << "the condition did not hold in time";
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            Step();
        }
        return ::testing::AssertionSuccess();
    }

    // Runs frames until the task is done and returns its result (rethrowing its error).
    template <class T> decltype(auto) Await(const ::Engine::Task<T>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
};

} // namespace Tolvex::Audio::Testing
