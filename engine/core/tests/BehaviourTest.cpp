/*
 * Pins down the order in which a frame calls behaviours, and when creation, activation,
 * destruction and routines take effect. The recorders append "name.Callback" to the shared Trace,
 * and the tests compare it whole, so an extra or missing call fails as surely as a wrong order.
 * LoadScene builds the scene and runs its first frame; Step runs further frames, which is why
 * tests often clear Trace between the two.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/tests/LifecycleProbe.h"
#include "engine/host/Engine.h"
#include "engine/host/PlatformEvents.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/tasks/Waits.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;
using Probe::Recorder;
using Probe::Trace;
using Strings = std::vector<std::string>;

namespace {

class BehaviourTest : public Testing::EngineFixture {
protected:
    // The trace outlives a single test, so entries left by the previous one would break the exact
    // comparisons.
    void SetUp() override { Trace().clear(); }
    static GameObject* WithRecorder(const std::string& name, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->AddComponent<Recorder>();
        return object;
    }
};

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("update failed"); }
};

class SelfDestroyer : public Recorder {
protected:
    void Awake() override {
        // Records Awake before asking for destruction, so the trace shows that it ran.
        Recorder::Awake();
        Destroy(gameObject());
    }
};

class DestroyInUpdate : public Recorder {
protected:
    void Update() override {
        Recorder::Update();
        Destroy(gameObject());
    }
};

class Counter : public Behaviour {
public:
    int ticks = 0;
    // Counts before it first suspends, so a start that runs the body at once shows up as a tick
    // without any frame passing.
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

class Configured : public Behaviour {
public:
    int speed = 0;
    // Starts at -1, which is neither the default speed 0 nor the 7 set by the test, so an Awake
    // that never ran can't pass for one that ran too early.
    int speedSeenInAwake = -1;

protected:
    void Awake() override { speedSeenInAwake = speed; }
};

} // namespace

TEST_F(BehaviourTest, OneFrameRunsAwakeEnableStartUpdateLateUpdate) {
    LoadScene("One", [] { WithRecorder("A"); });
    EXPECT_EQ(Trace(), (Strings{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
    Trace().clear();
    Step();
    EXPECT_EQ(Trace(), (Strings{"A.Update", "A.LateUpdate"}));
}

// Created as L, P, E, Q but run as E, P, Q, L: the early and late recorders go by execution order,
// while P and Q tie and keep creation order. Awake and OnEnable come as a pair for one object
// before the next object's pair, whereas Start, Update and LateUpdate are separate passes over all
// four.
TEST_F(BehaviourTest, ExecutionOrderThenCreationOrderOrdersAwakeAndUpdate) {
    LoadScene("Order", [] {
        GameObject::Create("L")->AddComponent<Probe::LateRecorder>();
        WithRecorder("P");
        GameObject::Create("E")->AddComponent<Probe::EarlyRecorder>();
        WithRecorder("Q");
    });
    EXPECT_EQ(Trace(), (Strings{"E.Awake",    "E.OnEnable",   "P.Awake",      "P.OnEnable",   "Q.Awake",
                                "Q.OnEnable", "L.Awake",      "L.OnEnable",   "E.Start",      "P.Start",
                                "Q.Start",    "L.Start",      "E.Update",     "P.Update",     "Q.Update",
                                "L.Update",   "E.LateUpdate", "P.LateUpdate", "Q.LateUpdate", "L.LateUpdate"}));
    EXPECT_EQ(GameObject::Find("E")->GetComponent<Recorder>()->executionOrder(), -100);
}

// Outside a scene builder nothing holds Awake back: it runs with OnEnable inside AddComponent, and
// only Start waits for the next frame.
TEST_F(BehaviourTest, AddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    LoadScene("Empty", [] {});
    GameObject* object = GameObject::Create("R");
    object->AddComponent<Recorder>();
    EXPECT_EQ(Trace(), (Strings{"R.Awake", "R.OnEnable"}));
    Step();
    EXPECT_EQ(Trace(), (Strings{"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST_F(BehaviourTest, InactiveObjectsAwakeWhenFirstActivated) {
    LoadScene("Empty", [] {});
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = WithRecorder("Child", parent->transform());
    Step();
    EXPECT_TRUE(Trace().empty());
    // The child's own flag stays true while the inactive parent makes it inactive in the
    // hierarchy; activating the parent is therefore enough to wake it.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(Trace(), (Strings{"Child.Awake", "Child.OnEnable"}));
    Trace().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake is missing here because it runs once per object; later activations bring only
    // OnEnable.
    EXPECT_EQ(Trace(), (Strings{"Child.OnDisable", "Child.OnEnable"}));
}

TEST_F(BehaviourTest, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    LoadScene("Empty", [] {});
    GameObject* object = GameObject::Create("D");
    // The object is inactive while the component is added so that SetEnabled(false) comes before
    // Awake. On an active object, AddComponent would already have run OnEnable.
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    object->SetActive(true);
    Step();
    EXPECT_EQ(Trace(), (Strings{"D.Awake"}));
    EXPECT_FALSE(recorder->isActiveAndEnabled());

    recorder->SetEnabled(true);
    Step();
    EXPECT_EQ(Trace(), (Strings{"D.Awake", "D.OnEnable", "D.Start", "D.Update", "D.LateUpdate"}));
    Trace().clear();
    recorder->SetEnabled(false);
    Step();
    EXPECT_EQ(Trace(), (Strings{"D.OnDisable"}));
}

TEST_F(BehaviourTest, ExceptionInUpdateIsLoggedAndTheNextBehaviourStillUpdates) {
    LoadScene("Throw", [] {
        GameObject::Create("T")->AddComponent<Thrower>();
        WithRecorder("After");
    });
    EXPECT_TRUE(log.Contains("update failed"));
    // One exception from the frame LoadScene ran, and a second after Step below: a behaviour that
    // throws is logged but goes on being updated.
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    Trace().clear();
    Step();
    EXPECT_EQ(Trace(), (Strings{"After.Update", "After.LateUpdate"}));
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
}

TEST_F(BehaviourTest, DestroyWaitsForTheEndOfTheFrame) {
    LoadScene("Destroy", [] { GameObject::Create("X")->AddComponent<DestroyInUpdate>(); });
    // The object destroyed itself in Update: it still got LateUpdate, then went at the end of the frame.
    EXPECT_EQ(Trace(),
              (Strings{"X.Awake", "X.OnEnable", "X.Start", "X.Update", "X.LateUpdate", "X.OnDisable", "X.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("X"), nullptr);
}

TEST_F(BehaviourTest, RefsReadNullOnlyAfterTheDeferredDestroy) {
    LoadScene("Refs", [] { WithRecorder("A"); });
    GameObject* object = GameObject::Find("A");
    Ref<GameObject> objectRef(object);
    Ref<Recorder> recorderRef(object->GetComponent<Recorder>());
    Ref<Recorder> never;

    // Destroy only schedules the removal, so the refs, the component and the name all stay
    // readable until the frame ends in Step.
    Destroy(object);
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(recorderRef->gameObject(), object);
    EXPECT_EQ(object->name(), "A");
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(recorderRef == nullptr);
    // A destroyed target compares equal to null, yet the ref still remembers that it was once
    // assigned, which tells it apart from the ref that never was.
    EXPECT_TRUE(recorderRef.IsAssigned());
    EXPECT_TRUE(recorderRef.IsDestroyed());
    EXPECT_FALSE(never.IsAssigned());
    EXPECT_FALSE(never.IsDestroyed());
    EXPECT_THROW((void)recorderRef->enabled(), NullReferenceException);
}

TEST_F(BehaviourTest, DestroyingAComponentKeepsTheObject) {
    LoadScene("Component", [] { WithRecorder("A"); });
    GameObject* object = GameObject::Find("A");
    Trace().clear();
    Destroy(object->GetComponent<Recorder>());
    Step();
    // The component still gets its updates in the frame in which it is destroyed, then OnDisable
    // and OnDestroy at the end; its object lives on.
    EXPECT_EQ(Trace(), (Strings{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object->IsAlive());

    // An object can't lose its transform: the request is logged as an error and has no effect.
    Destroy(object->transform());
    Step();
    EXPECT_TRUE(log.ContainsError("Can't destroy Transform component of 'A'"));
    EXPECT_NE(object->transform(), nullptr);
}

TEST_F(BehaviourTest, DestroyingAnObjectTearsDownItsTreeDisableThenDestroy) {
    LoadScene("Tree", [] {
        GameObject* root = WithRecorder("Root");
        GameObject* child = WithRecorder("Child", root->transform());
        WithRecorder("Grandchild", child->transform());
    });
    Trace().clear();
    // No Step is needed here. The whole tree is disabled from the root down before the first
    // OnDestroy runs, so no object is destroyed while a descendant is still enabled.
    DestroyImmediate(GameObject::Find("Root"));
    EXPECT_EQ(Trace(), (Strings{"Root.OnDisable", "Child.OnDisable", "Grandchild.OnDisable", "Root.OnDestroy",
                                "Child.OnDestroy", "Grandchild.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Grandchild"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(BehaviourTest, DestroyedDuringAwakeNeverStarts) {
    LoadScene("Duplicate", [] { GameObject::Create("Dup")->AddComponent<SelfDestroyer>(); });
    // The request made in Awake is deferred, so OnEnable still follows, but the object is gone
    // before the Start pass of the first frame.
    EXPECT_EQ(Trace(), (Strings{"Dup.Awake", "Dup.OnEnable", "Dup.OnDisable", "Dup.OnDestroy"}));
}

TEST_F(BehaviourTest, BuildersSetFieldsBeforeAwake) {
    // Awake waits until the scene builder has finished, so a field set after AddComponent returns
    // is already in place when Awake reads it.
    LoadScene("Fields", [] { GameObject::Create("C")->AddComponent<Configured>()->speed = 7; });
    EXPECT_EQ(GameObject::Find("C")->GetComponent<Configured>()->speedSeenInAwake, 7);
}

TEST_F(BehaviourTest, PlatformEventsReachActiveBehavioursBeforeUpdate) {
    LoadScene("Events", [] {
        WithRecorder("On");
        GameObject::Create("Off")->AddComponent<Recorder>()->SetEnabled(false);
    });
    Trace().clear();
    // Posting only queues the events; Step delivers them, in posting order and ahead of Update.
    // The disabled recorder gets none of them.
    PlatformEvents::PostFocus(false);
    PlatformEvents::PostPause(true);
    Step();
    EXPECT_EQ(Trace(), (Strings{"On.Blur", "On.Pause", "On.Update", "On.LateUpdate"}));
    Trace().clear();
    Shutdown();
    // The disabled recorder has no Quit and no OnDisable, as it was never enabled, but it did
    // awake during loading and so still gets OnDestroy.
    EXPECT_EQ(Trace(), (Strings{"On.Quit", "On.OnDisable", "On.OnDestroy", "Off.OnDestroy"}));
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

TEST_F(BehaviourTest, RoutinesStopWithDeactivationAndDestructionButNotDisabling) {
    LoadScene("Empty", [] {});
    GameObject* object = GameObject::Create("C");
    auto* counter = object->AddComponent<Counter>();
    RoutineHandle handle = counter->StartRoutine(counter->Tick());
    EXPECT_TRUE(handle);
    // The body runs up to its first wait inside StartRoutine, giving 1 tick; the two frames below
    // make it 3, and the one spent disabled makes it 4.
    EXPECT_EQ(counter->ticks, 1);
    Step(2);
    EXPECT_EQ(counter->ticks, 3);

    counter->SetEnabled(false);
    Step();
    EXPECT_EQ(counter->ticks, 4);
    counter->SetEnabled(true);

    object->SetActive(false);
    Step();
    EXPECT_EQ(counter->ticks, 4);
    EXPECT_FALSE(RoutineScheduler::IsRunning(handle));
    // The refused start returns an empty handle and doesn't run the body, so the count stays at 4.
    EXPECT_FALSE(counter->StartRoutine(counter->Tick()));
    EXPECT_TRUE(log.ContainsError("Coroutine couldn't be started because the game object 'C' is inactive!"));

    object->SetActive(true);
    handle = counter->StartRoutine(counter->Tick());
    counter->StopRoutine(handle);
    Step();
    // 4 plus the tick made by starting; the stopped routine adds nothing in the frame after.
    EXPECT_EQ(counter->ticks, 5);
    counter->StartRoutine(counter->Tick());
    counter->StartRoutine(counter->Tick());
    counter->StopAllRoutines();
    Step();
    // 5 plus one tick from each of the two starts, and none after StopAllRoutines.
    EXPECT_EQ(counter->ticks, 7);

    counter->StartRoutine(counter->Tick());
    Destroy(object);
    Step(3);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}
