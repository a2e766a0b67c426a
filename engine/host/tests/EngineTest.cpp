#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/host/Engine.h"
#include "engine/host/PlatformEvents.h"
#include "engine/host/RenderBackend.h"
#include "engine/testing/EngineFixture.h"
#include "engine/time/Time.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace {

Strings& Trace() {
    static Strings trace;
    return trace;
}

class Phases : public Behaviour {
protected:
    void Start() override { Trace().push_back("Start"); }
    void Update() override {
        Trace().push_back("Update");
        if (Time::frameCount() == 2) {
            Destroy(gameObject());
        }
    }
    void LateUpdate() override { Trace().push_back("LateUpdate"); }
    void OnDestroy() override { Trace().push_back("OnDestroy"); }
};

class TracingBackend : public RenderBackend {
public:
    void Render() override { Trace().push_back("Render"); }
    void EndOfFrame() override { Trace().push_back("EndOfFrame"); }
};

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
    SceneManager::LoadScene("Phases");
    Step(2);
    EXPECT_EQ(Trace(), (Strings{"Poll", "Build", "Start", "Update", "LateUpdate", "Render", "EndOfFrame", "Poll",
                                "Update", "LateUpdate", "OnDestroy", "Render", "EndOfFrame"}));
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
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FALSE(IsInFrame());
}

TEST_F(EngineTest, AThrowingPollerDoesNotStopTheFrame) {
    PlatformEvents::AddPoller([] { throw std::runtime_error("poll failed"); });
    int id = PlatformEvents::AddPoller([] { Trace().push_back("second poller"); });
    Step();
    EXPECT_TRUE(log.Contains("poll failed"));
    EXPECT_EQ(Trace(), (Strings{"second poller"}));
    PlatformEvents::RemovePoller(id);
    Step();
    EXPECT_EQ(Trace().size(), 1u);
}
