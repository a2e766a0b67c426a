/*
 * Checks which component becomes the instance of its type, when a later one may take over, and
 * that each type has its own statics. Managers are created inside scene loads and carry an id, so
 * a test can see which one won. The last test covers the singleton for plain classes and needs no
 * scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/algorithm/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "services/global/SceneDatabase.h"
#include "services/utils/singleton/ComponentSingleton.h"
#include "services/utils/singleton/EmptyBehaviourSingleton.h"
#include "services/utils/singleton/OrvSingleton.h"

using Engine::GameObject;
using ORVANE::Global::SceneDatabase;
using ORVANE::Utils::Singleton::ComponentSingleton;
using ORVANE::Utils::Singleton::EmptyBehaviourSingleton;
using ORVANE::Utils::Singleton::OrvSingleton;

namespace {

class Manager : public ComponentSingleton<Manager> {
public:
    // Counts OnAwake calls, duplicates included. It is a plain static outside the state registered
    // with StaticReset, so SetUp clears it by hand.
    static inline int awakes = 0;
    int id = 0;

protected:
    void OnAwake() override { ++awakes; }
};

// A second manager type, there to show that setting SceneToGo on one type leaves the other alone.
class OtherManager : public ComponentSingleton<OtherManager> {};

struct Backend {
    int calls = 0;
};

class ComponentSingletonTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override { Manager::awakes = 0; }
};

Manager* AddManager(const std::string& object, int id) {
    auto* manager = GameObject::Create(object)->AddComponent<Manager>();
    // AddComponent has already run Awake by now, so the id plays no part in choosing the instance.
    manager->id = id;
    return manager;
}

} // namespace

TEST_F(ComponentSingletonTest, TheFirstOfTwoInOneSceneIsTheInstanceAndBothSetUp) {
    LoadScene("Two", [] {
        AddManager("first", 1);
        AddManager("second", 2);
    });
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 1);
    EXPECT_EQ(Manager::awakes, 2);
    // The duplicate removed its own component, not its object.
    GameObject* second = GameObject::Find("second");
    ASSERT_NE(second, nullptr);
    // Found by name yet without its Manager: Destroy was given the component, not the game object.
    EXPECT_EQ(second->GetComponent<Manager>(), nullptr);
    Step();
    EXPECT_EQ(Manager::Instance()->id, 1);
    EXPECT_EQ(Manager::awakes, 2);
}

TEST_F(ComponentSingletonTest, TheNextScenesManagerReplacesADestroyedInstance) {
    LoadScene("A", [] { AddManager("manager", 1); });
    ASSERT_EQ(Manager::Instance()->id, 1);
    // Loading B destroys the manager of A, whose reference then reads as null, so the new manager
    // finds the place free.
    LoadScene("B", [] { AddManager("manager", 2); });
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 2);
    // With no manager in C to take over, Instance gives nullptr rather than a dangling pointer.
    LoadScene("C", [] {});
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(ComponentSingletonTest, SceneToGoIsHomeUntilSetAndPerType) {
    EXPECT_EQ(Manager::SceneToGo(), SceneDatabase::Home);
    EXPECT_EQ(Manager::SceneToGo().State, SceneDatabase::Home.State);
    Manager::SetSceneToDo(SceneDatabase::Settings);
    EXPECT_EQ(Manager::SceneToGo(), SceneDatabase::Settings);
    EXPECT_EQ(OtherManager::SceneToGo(), SceneDatabase::Home);
}

TEST_F(ComponentSingletonTest, StaticsReturnToTheirStartBetweenTests) {
    // Runs after the test above in the same process: the statics of Manager were reset.
    EXPECT_EQ(Manager::SceneToGo(), SceneDatabase::Home);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(ComponentSingletonTest, EmptyBehaviourSingletonKeepsItsObjectAcrossLoads) {
    LoadScene("First", [] {
        GameObject* root = GameObject::Create("root");
        root->AddComponent<EmptyBehaviourSingleton>();
        // The child has no component of its own to protect it; it survives only because it hangs
        // below the kept root.
        GameObject::Create("child", root->transform());
        // An unrelated root object, which must go with its scene. Without it the test could not
        // tell keeping one object from keeping everything.
        GameObject::Create("scenery");
    });
    LoadScene("Second", [] {});
    EXPECT_NE(GameObject::Find("root/child"), nullptr);
    EXPECT_EQ(GameObject::Find("scenery"), nullptr);
    EXPECT_NE(EmptyBehaviourSingleton::Instance(), nullptr);
}

TEST(OrvSingletonTest, IsCommonsSingleton) {
    Backend& backend = OrvSingleton<Backend>::Instance();
    ++backend.calls;
    // Comparing addresses proves there is one object behind both names, not two equal ones.
    EXPECT_EQ(&backend, &Tolvex::Common::Algorithm::Singleton<Backend>::SingletonInstance());
    EXPECT_EQ(OrvSingleton<Backend>::Instance().calls, 1);
}
