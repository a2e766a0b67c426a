#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

    HeadlessHost host;
    LogCapture log;
};

} // namespace Engine::Testing
