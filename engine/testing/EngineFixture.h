#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/host/HeadlessHost.h"
#include "engine/scene/SceneManager.h"

namespace Engine::Testing {

// The base of tests that run the frame loop: a headless host with a manual clock (1/60 s per frame) and a capture
// of the log. The test main resets every engine service after each test, so each test starts from an empty engine.
class EngineFixture : public ::testing::Test {
protected:
    // Registers a scene under the name and loads it: after this, its objects are awake and started.
    void LoadScene(const std::string& name, SceneManager::Builder builder) {
        SceneManager::Register(name, std::move(builder));
        SceneManager::LoadScene(name);
        host.Step();
    }
    void Step(int frames = 1) { host.Step(frames); }
    // Succeeds when the condition holds within maxFrames frames.
    ::testing::AssertionResult StepUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        if (host.RunUntil(condition, maxFrames)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the condition did not hold within " << maxFrames << " frames";
    }
    // Runs frames, with a short sleep between them, until the task (loading on worker threads) is done. The limit is
    // in real seconds, not frames: a loaded machine or a sanitizer build can take many times longer than usual.
    template <class TaskType>::testing::AssertionResult StepUntilDone(const TaskType& task, double maxSeconds = 300) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            host.Step();
        }
        if (task.IsCompleted()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the task was not done within " << maxSeconds << " s";
    }

    HeadlessHost host;
    LogCapture log;
};

} // namespace Engine::Testing
