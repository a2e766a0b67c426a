/*
 * Scene loads are requested here, carried out by stepping the frame loop, and judged by which
 * objects exist, which scene is active and what the log holds. SetUp registers two builders,
 * lambdas that run when a load activates and not when it is requested, so tests call Step before
 * they look for the objects. Recorder components append their lifecycle calls to the shared Trace,
 * and two tests compare that whole list to pin down the order of teardown, building, Start and
 * Update.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/tests/LifecycleProbe.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;
using Probe::Recorder;
using Probe::Trace;
using Strings = std::vector<std::string>;

namespace {

class SceneManagerTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        // Two tests compare the complete trace, so a single leftover entry would make them fail.
        Trace().clear();
        SceneManager::Register("First", [] {
            GameObject::Create("FirstRoot")->AddComponent<Recorder>();
            GameObject* keeper = GameObject::Create("Keeper");
            keeper->AddComponent<Recorder>();
            // Moves Keeper out of First into the DontDestroyOnLoad scene; First therefore reports
            // one root and not two, and Keeper outlives the next load.
            DontDestroyOnLoad(keeper);
        });
        SceneManager::Register("Second", [] {
            GameObject* root = GameObject::Create("SecondRoot");
            root->AddComponent<Recorder>();
            // Carries no Recorder, so it leaves no trace entries and is looked up by name instead.
            GameObject::Create("SecondChild", root->transform());
        });
    }
};

} // namespace

TEST_F(SceneManagerTest, LoadActivatesAtTheNextFrame) {
    SceneManager::LoadScene("First");
    // LoadScene has only queued the request at this point; the builder has not run.
    EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
    Step();
    Scene active = SceneManager::GetActiveScene();
    EXPECT_EQ(active.name(), "First");
    EXPECT_TRUE(active.isLoaded());
    // The DontDestroyOnLoad scene that holds Keeper is not part of the count.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0), active);
    EXPECT_EQ(SceneManager::GetSceneByName("First"), active);
    // Stops the test on a wrong size, because the next check indexes element 0.
    ASSERT_EQ(active.GetRootGameObjects().size(), 1u);
    EXPECT_EQ(active.GetRootGameObjects()[0]->name(), "FirstRoot");
    EXPECT_THROW(SceneManager::GetSceneAt(1), ArgumentOutOfRangeException);
    // Start of the new objects ran in the same frame.
    EXPECT_EQ(Trace(), (Strings{"FirstRoot.Awake", "FirstRoot.OnEnable", "Keeper.Awake", "Keeper.OnEnable",
                                "FirstRoot.Start", "Keeper.Start", "FirstRoot.Update", "Keeper.Update",
                                "FirstRoot.LateUpdate", "Keeper.LateUpdate"}));
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveALoadAndTheRestIsDestroyed) {
    SceneManager::LoadScene("First");
    Step();
    Scene first = SceneManager::GetActiveScene();
    // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // plain pointer would dangle.
    Ref<GameObject> firstRoot(GameObject::Find("FirstRoot"));
    Ref<GameObject> keeper(GameObject::Find("Keeper"));
    EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
    Trace().clear();

    int loadedEvents = 0;
    std::string loadedName;
    SceneManager::sceneLoaded() += [&](Scene scene) {
        ++loadedEvents;
        loadedName = scene.name();
    };
    SceneManager::LoadScene("Second");
    Step();
    EXPECT_FALSE(firstRoot);
    EXPECT_TRUE(keeper);
    // The Scene value is a handle that stays usable after unloading: it reports not loaded but
    // still knows its name.
    EXPECT_FALSE(first.isLoaded());
    EXPECT_EQ(first.name(), "First");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(loadedName, "Second");
    EXPECT_NE(GameObject::Find("SecondChild"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper.get());
    // The old scene is torn down before the new builder runs, and FirstRoot gets no further Update
    // in that frame. Keeper shows no second Awake, OnEnable or Start, only its regular updates.
    EXPECT_EQ(Trace(), (Strings{"FirstRoot.OnDisable", "FirstRoot.OnDestroy", "SecondRoot.Awake", "SecondRoot.OnEnable",
                                "SecondRoot.Start", "Keeper.Update", "SecondRoot.Update", "Keeper.LateUpdate",
                                "SecondRoot.LateUpdate"}));
}

TEST_F(SceneManagerTest, AsyncLoadIsHeldAtNinetyPercentUntilActivationIsAllowed) {
    auto operation = SceneManager::LoadSceneAsync("Second");
    // Must come before the first Step, or the load could activate before the held state is
    // checked.
    operation->SetAllowSceneActivation(false);
    int completed = 0;
    operation->AddCompleted([&](AsyncOperation& op) {
        ++completed;
        EXPECT_TRUE(op.isDone());
    });
    EXPECT_FLOAT_EQ(operation->progress(), 0.0f);
    // Several frames show that progress stops at 0.9 and does not creep on towards 1.
    Step(5);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(GameObject::Find("SecondRoot"), nullptr);
    EXPECT_EQ(completed, 0);

    // A load asked for later waits behind the held one.
    SceneManager::LoadScene("First");
    Step();
    EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);

    // Releasing the held load lets a single Step activate Second and then First, which is why
    // First ends up active.
    operation->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    // The queued load came right after it, in the same phase.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");

    int late = 0;
    // The operation is already done, so the callback runs inside AddCompleted, with no Step in
    // between.
    operation->AddCompleted([&](AsyncOperation&) { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorAndAFinishedOperation) {
    // A failed request still returns an operation, finished from the start, so code waiting on it
    // does not wait forever. No Step is needed for this.
    auto operation = SceneManager::LoadSceneAsync("Nowhere");
    ASSERT_NE(operation, nullptr);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(log.ContainsError("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_FALSE(SceneManager::IsRegistered("Nowhere"));
    EXPECT_TRUE(SceneManager::IsRegistered("First"));
}

TEST_F(SceneManagerTest, ObjectsMadeBeforeAnyLoadLiveInAnUntitledScene) {
    GameObject* early = GameObject::Create("Early");
    EXPECT_EQ(early->scene().name(), "Untitled");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    Ref<GameObject> ref(early);
    // The load replaces the Untitled scene as it would a registered one, taking Early with it.
    SceneManager::LoadScene("Second");
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(SceneManagerTest, AThrowingBuilderIsLoggedAndTheSceneStillLoads) {
    SceneManager::Register("Broken", [] {
        GameObject::Create("Made");
        // Thrown after Made exists, to show that objects built before the failure are kept and not
        // rolled back.
        throw std::runtime_error("builder broke");
    });
    SceneManager::LoadScene("Broken");
    Step();
    EXPECT_TRUE(log.Contains("builder broke"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Broken");
    EXPECT_NE(GameObject::Find("Made"), nullptr);
}

TEST_F(SceneManagerTest, AHeldLoadStaysBelowReadyUntilReleased) {
    // This hold is set on SceneManager, not on one operation, and keeps progress strictly between
    // 0 and 0.9, whereas a load with activation disallowed rests at 0.9 itself.
    SceneManager::HoldLoadsBelowReady(true);
    auto operation = SceneManager::LoadSceneAsync("Second");
    Step(5);
    EXPECT_LT(operation->progress(), 0.9f);
    EXPECT_GT(operation->progress(), 0.0f);
    EXPECT_EQ(GameObject::Find("SecondRoot"), nullptr);
    SceneManager::HoldLoadsBelowReady(false);
    Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
}
