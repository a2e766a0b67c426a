#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/tasks/MainThread.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Engine::Testing {

// A manual clock stepped 1/60 s per frame, and the task and routine phases of each frame, in frame-loop order.
class AsyncTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        clock = std::make_shared<ManualClock>();
        Time::SetClock(clock);
        MainThread::SetCurrentAsMain();
    }

    // One frame: clock, main-thread continuations, routines, end of frame.
    void Frame(double step = kStep) {
        clock->Advance(step);
        Time::AdvanceFrame();
        MainThread::Pump();
        RoutineScheduler::Step();
        RoutineScheduler::StepEndOfFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // Pumps the main thread (without advancing frames) until the condition holds or a real-time limit passes.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            MainThread::Pump();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    std::shared_ptr<ManualClock> clock;
};

// Sets a flag when destroyed: put one in a coroutine frame to see when the frame goes.
struct DestroyFlag {
    explicit DestroyFlag(bool& flag) : flag(&flag) {}
    DestroyFlag(const DestroyFlag&) = delete;
    ~DestroyFlag() { *flag = true; }
    bool* flag;
};

} // namespace Engine::Testing
