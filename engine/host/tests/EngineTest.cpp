/*
 * Checks the frame loop by having callbacks of its phases append words to one shared list, which
 * is then compared with the expected order. Other tests check that the clock moves once per frame,
 * that a nested frame is refused and that a throwing poller does not stop the rest. The list is
 * static, so SetUp clears it before each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/host/Engine.h"
#include "engine/host/PlatformEvents.h"
#include "engine/render/RenderBackend.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/Waits.h"
#include "engine/testing/EngineFixture.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace {

Strings& Trace() {
    static Strings trace;
    return trace;
}

// Marks each of its callbacks in the trace and sets off a routine and a tween from Start, so one
// object shows how behaviours, posted work, routines and tweens interleave.
class Phases : public Behaviour {
protected:
    void Start() override {
        Trace().push_back("Start");
        StartRoutine(Steps());
        // Lasts one frame of 1/60 s, so it finishes in frame 1 and leaves a single mark.
        Tweens::To([] { return 0.0f; }, [](float) { Trace().push_back("Tween"); }, 1.0f, 1.0f / 60.0f);
    }
    void Update() override {
        Trace().push_back("Update");
        // Runs in the same frame, because the main-thread queue is pumped after the updates.
        MainThread::Post([] { Trace().push_back("Posted"); });
        if (Time::frameCount() == 3) {
            // The destroy is deferred: the routine and LateUpdate of frame 3 still run before
            // OnDestroy.
            Destroy(gameObject());
        }
    }
    void LateUpdate() override { Trace().push_back("LateUpdate"); }
    void OnDestroy() override { Trace().push_back("OnDestroy"); }

    // Runs up to its first co_await inside StartRoutine, so its first mark comes before the first
    // Update. It resumes twice in frame 2, in the routine phase and at the end of the frame, and
    // once in frame 3. The last wait would end in frame 4, when its owner is already destroyed.
    Routine Steps() {
        Trace().push_back("Routine started");
        co_await NextFrame{};
        Trace().push_back("Routine");
        co_await EndOfFrame{};
        Trace().push_back("Routine end of frame");
        co_await NextFrame{};
        Trace().push_back("Routine frame 3");
        co_await NextFrame{};
        Trace().push_back("never: the owner is gone");
    }
};

class TracingBackend : public RenderBackend {
public:
    void Render() override { Trace().push_back("Render"); }
    void EndOfFrame() override { Trace().push_back("EndOfFrame"); }
};

// Calls RunFrame from Update, that is, while a frame is in progress.
class Reentrant : public Behaviour {
protected:
    void Update() override { RunFrame(); }
};

class EngineTest : public Testing::EngineFixture {
protected:
    void SetUp() override { Trace().clear(); }
};

} // namespace

TEST_F(EngineTest, PhasesRunInTheirOrder) {
    RenderBackend::Set(std::make_shared<TracingBackend>());
    PlatformEvents::AddPoller([] { Trace().push_back("Poll"); });
    SceneManager::Register("Phases", [] {
        Trace().push_back("Build");
        GameObject::Create("P")->AddComponent<Phases>();
    });
    // Only queues the load; the scene is built in frame 1, which is why "Poll" stands before
    // "Build".
    SceneManager::LoadScene("Phases");
    Step(4);
    EXPECT_EQ(
        Trace(),
        (Strings{// frame 1: the routine started in Start waits for the next frame; the tween runs its one step
                 "Poll", "Build", "Start", "Routine started", "Update", "Posted", "Tween", "LateUpdate", "Render",
                 "EndOfFrame",
                 // frame 2
                 "Poll", "Update", "Posted", "Routine", "LateUpdate", "Render", "Routine end of frame", "EndOfFrame",
                 // frame 3: destroyed in Update, gone after LateUpdate
                 "Poll", "Update", "Posted", "Routine frame 3", "LateUpdate", "OnDestroy", "Render", "EndOfFrame",
                 // frame 4
                 "Poll", "Render", "EndOfFrame"}));
}

TEST_F(EngineTest, EveryFrameAdvancesTheClockOnce) {
    Step(3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::timeAsDouble(), 3.0 / 60.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
}

TEST_F(EngineTest, ANestedFrameIsRefusedAndTheFrameGoesOn) {
    GameObject::Create("R")->AddComponent<Reentrant>();
    Step();
    EXPECT_TRUE(log.ContainsError("RunFrame was called during a frame"));
    // The refused call returned before the clock advanced, so only the outer frame is counted.
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FALSE(IsInFrame());
}

TEST_F(EngineTest, AThrowingPollerDoesNotStopTheFrame) {
    PlatformEvents::AddPoller([] { throw std::runtime_error("poll failed"); });
    // Added after the throwing poller and so run after it: its mark shows that the dispatch went
    // on.
    int id = PlatformEvents::AddPoller([] { Trace().push_back("second poller"); });
    Step();
    EXPECT_TRUE(log.Contains("poll failed"));
    EXPECT_EQ(Trace(), (Strings{"second poller"}));
    PlatformEvents::RemovePoller(id);
    Step();
    // Still the one mark from the first step, as the poller was removed before the second.
    EXPECT_EQ(Trace().size(), 1u);
}
