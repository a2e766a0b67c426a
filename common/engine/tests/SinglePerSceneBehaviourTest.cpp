/*
 * Checks which Director a scene's registry hands out as instances wake, are duplicated, are
 * destroyed or vanish with their scene. Tests load a scene whose builder creates the objects, then
 * ask GetInstance. A registered instance is returned before any search, and the search sees active
 * objects only, so switching an object inactive tells the two paths apart. After Destroy, a Step
 * comes before the results are checked.
 */
#include <gtest/gtest.h>

#include "common/engine/SinglePerSceneBehaviour.h"
#include "common/utils/EngineUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineFixture.h"

using Engine::GameObject;
using Engine::Scene;
using Engine::SceneManager;
using Tolvex::Common::Engine::SinglePerSceneBehaviour;
using Tolvex::Common::Utils::EngineUtil;

namespace {

// Overrides neither Awake nor OnDestroy, so the base's registration runs unchanged; id only tells
// instances apart.
class Director : public SinglePerSceneBehaviour<Director> {
public:
    int id = 0;
};

// Looks the director up while the scene is still being built, before the director's own creation step runs.
class EarlyAsker : public Engine::Behaviour {
public:
    // Lower than the Director's -800, so this Awake runs first and GetInstance must find the
    // Director by searching, not in the registry.
    static constexpr int kExecutionOrder = -900;
    // Static, so it outlives the scene and has to be cleared before a test loads one.
    static inline Director* seen = nullptr;

protected:
    void Awake() override { seen = Director::GetInstance(gameObject()->scene()); }
};

class SinglePerSceneBehaviourTest : public Engine::Testing::EngineFixture {};

Director* MakeDirector(const std::string& name, int id) {
    auto* director = GameObject::Create(name)->AddComponent<Director>();
    // Set after AddComponent, so Awake may already have run. The registry holds a reference to the
    // object, so a later id is still seen through it.
    director->id = id;
    return director;
}

} // namespace

TEST_F(SinglePerSceneBehaviourTest, RunsBeforeDefaultOrderBehaviours) {
    EXPECT_EQ(Director::kExecutionOrder, -800);
    LoadScene("Stage", [] { MakeDirector("director", 1); });
    EXPECT_EQ(GameObject::Find("director")->GetComponent<Director>()->executionOrder(), -800);
}

TEST_F(SinglePerSceneBehaviourTest, SceneWithoutInstanceYieldsNothingAndRegistersNothing) {
    LoadScene("Empty", [] {});
    const Scene scene = SceneManager::GetActiveScene();
    EXPECT_EQ(Director::GetInstance(scene), nullptr);
    // Made inactive, so it neither wakes nor is found; once active it wakes and registers.
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    holder->AddComponent<Director>()->id = 7;
    EXPECT_EQ(Director::GetInstance(scene), nullptr);
    holder->SetActive(true);
    ASSERT_NE(Director::GetInstance(scene), nullptr);
    EXPECT_EQ(Director::GetInstance(scene)->id, 7);
}

TEST_F(SinglePerSceneBehaviourTest, FirstInstanceStaysRegisteredWhenADuplicateComesAndGoes) {
    LoadScene("Stage", [] {
        MakeDirector("first", 1);
        // Wakes second, finds a live entry for the scene and stays unregistered.
        MakeDirector("second", 2);
    });
    const Scene scene = SceneManager::GetActiveScene();
    EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Exception), 0u);
    ASSERT_NE(Director::GetInstance(scene), nullptr);
    EXPECT_EQ(Director::GetInstance(scene)->id, 1);
    // OnDestroy of the duplicate compares itself with the entry, which names the first instance,
    // and so leaves it in place.
    Engine::Destroy(GameObject::Find("second"));
    Step();
    // Still registered: a fresh search would skip the now inactive first instance.
    GameObject::Find("first")->SetActive(false);
    ASSERT_NE(Director::GetInstance(scene), nullptr);
    EXPECT_EQ(Director::GetInstance(scene)->id, 1);
    // The plain search skips the inactive instance, while GetComponentSinglePerScene still returns
    // the registered one.
    EXPECT_EQ(EngineUtil::GetComponentInScene<Director>(scene), nullptr);
    EXPECT_EQ(EngineUtil::GetComponentSinglePerScene<Director>(scene)->id, 1);
    EXPECT_EQ(EngineUtil::GetComponentSinglePerScene<Director>(GameObject::Create("other"))->id, 1);
}

TEST_F(SinglePerSceneBehaviourTest, EarlyLookupDoesNotMakeTheCreationStepFail) {
    EarlyAsker::seen = nullptr;
    LoadScene("Stage", [] {
        GameObject::Create("asker")->AddComponent<EarlyAsker>();
        MakeDirector("director", 3);
    });
    // The early lookup has already registered the Director it found. When that Director wakes,
    // AddInstance meets a live entry naming the same object and changes nothing.
    ASSERT_NE(EarlyAsker::seen, nullptr);
    EXPECT_EQ(EarlyAsker::seen->id, 3);
    EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Exception), 0u);
    EXPECT_EQ(Director::GetInstance(SceneManager::GetActiveScene()), EarlyAsker::seen);
}

TEST_F(SinglePerSceneBehaviourTest, AfterTheInstanceIsDestroyedTheSceneIsSearchedAgain) {
    LoadScene("Stage", [] { MakeDirector("first", 1); });
    const Scene scene = SceneManager::GetActiveScene();
    ASSERT_EQ(Director::GetInstance(scene)->id, 1);
    Engine::Destroy(GameObject::Find("first"));
    Step();
    // OnDestroy erased the entry, so this lookup searches the scene and finds nothing.
    EXPECT_EQ(Director::GetInstance(scene), nullptr);
    Director* next = MakeDirector("next", 2);
    EXPECT_EQ(Director::GetInstance(scene), next);
    EXPECT_EQ(EngineUtil::GetComponentSinglePerScene<Director>(static_cast<const Engine::Component*>(next)), next);
}

TEST_F(SinglePerSceneBehaviourTest, EachSceneHasItsOwnInstance) {
    LoadScene("One", [] { MakeDirector("a", 1); });
    const Scene one = SceneManager::GetActiveScene();
    ASSERT_EQ(Director::GetInstance(one)->id, 1);
    LoadScene("Two", [] { MakeDirector("b", 2); });
    EXPECT_EQ(Director::GetInstance(SceneManager::GetActiveScene())->id, 2);
    // Cleared so that the single error counted below belongs to the lookup in the unloaded scene.
    log.Clear();
    EXPECT_EQ(Director::GetInstance(one), nullptr); // unloaded: searched, with the query's error
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}
