/*
 * Checks how trees of game objects behave: component lookup up and down the tree, search by name
 * or path, building from a template, swapping the transform, and destruction. BuildTree gives two
 * of the tests the same small tree, and Names turns found markers into object names that are easy
 * to compare. Recorder components write to a shared trace, which the template test reads back for
 * the order of events. Step() is called where a test needs the frame to end, since a component
 * given to Destroy stays until then.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/tests/LifecycleProbe.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;
using Probe::Recorder;
using Probe::Trace;
using Strings = std::vector<std::string>;

namespace {

class GameObjectTest : public Testing::EngineFixture {
protected:
    // The trace is one static list for the whole process, so entries of an earlier test would
    // otherwise count in this one.
    void SetUp() override { Trace().clear(); }
};

class Marker : public Behaviour {};
// Derives from Marker so that a lookup for the base type has to match it as well.
class SpecialMarker : public Marker {};

// Gives one name per marker, not per object, so an object with two markers appears twice.
std::vector<std::string> Names(const std::vector<Marker*>& markers) {
    std::vector<std::string> names;
    for (auto* marker : markers) {
        names.push_back(marker->gameObject()->name());
    }
    return names;
}

// root
//   a            (Marker)
//     a1         (Marker)
//   b  inactive  (Marker)
//     b1         (Marker)
//   c            (SpecialMarker, Marker)
GameObject* BuildTree() {
    GameObject* root = GameObject::Create("root");
    auto add = [](const char* name, GameObject* parent) {
        GameObject* object = GameObject::Create(name, parent->transform());
        object->AddComponent<Marker>();
        return object;
    };
    GameObject* a = add("a", root);
    add("a1", a);
    GameObject* b = add("b", root);
    add("b1", b);
    // Only b itself is switched off; b1 is inactive because its parent is, so the tests can tell
    // that lookups judge the whole chain upward.
    b->SetActive(false);
    GameObject* c = GameObject::Create("c", root->transform());
    // SpecialMarker goes on first, so it is also the first Marker that GetComponent finds on c.
    c->AddComponent<SpecialMarker>();
    c->AddComponent<Marker>();
    return root;
}

} // namespace

TEST_F(GameObjectTest, ComponentsInChildrenArePreOrderAndSkipInactive) {
    GameObject* root = BuildTree();
    EXPECT_EQ(Names(root->GetComponentsInChildren<Marker>()), (Strings{"a", "a1", "c", "c"}));
    EXPECT_EQ(Names(root->GetComponentsInChildren<Marker>(true)), (Strings{"a", "a1", "b", "b1", "c", "c"}));
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>()->gameObject()->name(), "c");
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->gameObject()->name(), "a");
    // The root has no marker of its own, and GetComponent does not search the children.
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);

    GameObject* b1 = root->transform()->Find("b/b1")->gameObject();
    // The search includes the starting object, but b1 is inactive through b, so nothing is found
    // without the flag.
    EXPECT_EQ(b1->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(b1->GetComponentInChildren<Marker>(true)->gameObject(), b1);
    EXPECT_EQ(b1->GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(b1->GetComponentInParent<Marker>(true)->gameObject(), b1);

    GameObject* a1 = root->transform()->Find("a/a1")->gameObject();
    Destroy(a1->GetComponent<Marker>());
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->gameObject(), a1); // still there until the frame ends
    Step();
    // With its own marker gone after the frame, the search from a1 goes on to the parent and finds
    // a.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->gameObject()->name(), "a");

    GameObject* c = root->transform()->Find("c")->gameObject();
    EXPECT_EQ(c->GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(c->GetComponents<SpecialMarker>().size(), 1u);
    EXPECT_EQ(c->GetComponent<Marker>(), c->GetComponent<SpecialMarker>());
}

TEST_F(GameObjectTest, FindSeesActiveObjectsOfLoadedScenesByNameOrPath) {
    BuildTree();
    EXPECT_EQ(GameObject::Find("a1")->name(), "a1");
    EXPECT_EQ(GameObject::Find("root/a/a1")->name(), "a1");
    EXPECT_EQ(GameObject::Find("/root/c")->name(), "c");
    // A leading slash ties the path to a root object, and a is a child of root.
    EXPECT_EQ(GameObject::Find("/a/a1"), nullptr);
    EXPECT_EQ(GameObject::Find("b1"), nullptr);
    EXPECT_EQ(GameObject::Find("missing"), nullptr);
    EXPECT_EQ(GameObject::Find(""), nullptr);
}

TEST_F(GameObjectTest, InstantiateBuildsTheTreeThenWakesIt) {
    // Objects made inside the template do not wake until it returns: "built" comes before both
    // Awake entries, and the parent then wakes before its child.
    Template card = [](Transform* parent) {
        GameObject* root = GameObject::Create("Card", parent);
        root->AddComponent<Recorder>();
        GameObject* title = GameObject::Create("Title", root->transform());
        title->AddComponent<Recorder>();
        title->transform()->SetLocalPosition({1, 2, 3});
        Trace().push_back("built");
        return root;
    };
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});

    GameObject* copy = Instantiate(card, holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Trace(), (Strings{"built", "Card.Awake", "Card.OnEnable", "Title.Awake", "Title.OnEnable"}));
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    // Card sits at local zero under Holder, so Title's x is 10 + 1 = 11.
    EXPECT_EQ(copy->transform()->Find("Title")->position(), Vector3(11, 2, 3));

    // With true, Card keeps its world place at the origin instead of moving with Holder, so Title
    // is at (1, 2, 3).
    Recorder* second = Instantiate<Recorder>(card, holder->transform(), true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(holder->transform()->childCount(), 2);
    EXPECT_EQ(second->transform()->Find("Title")->position(), Vector3(1, 2, 3));
    EXPECT_THROW(Instantiate(Template()), ArgumentException);
}

TEST_F(GameObjectTest, RectTransformReplacesTheTransformKeepingThePlace) {
    GameObject* parent = GameObject::Create("Panel");
    GameObject* object = GameObject::Create("Label", parent->transform());
    GameObject* child = GameObject::Create("Icon", object->transform());
    object->transform()->SetLocalPosition({5, 6, 7});
    // Watches the plain transform, which must read as null once the new one has taken its place.
    Ref<Transform> old(object->transform());

    RectTransform* rect = object->AddComponent<RectTransform>();
    EXPECT_EQ(object->transform(), rect);
    EXPECT_EQ(object->AddComponent<RectTransform>(), rect);
    EXPECT_EQ(object->AddComponent<Transform>(), rect);
    EXPECT_EQ(object->GetComponent<Transform>(), rect);
    EXPECT_FALSE(old);
    EXPECT_EQ(rect->localPosition(), Vector3(5, 6, 7));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(5, 6));
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_EQ(child->transform()->parent(), rect);
    EXPECT_EQ(child->transform()->position(), Vector3(5, 6, 7));
}

TEST_F(GameObjectTest, NamesTagsAndLayersAreSharedWithComponents) {
    GameObject* object = GameObject::Create("First");
    auto* marker = object->AddComponent<Marker>();
    object->SetName("Second");
    EXPECT_EQ(marker->name(), "Second");
    marker->SetName("Third");
    EXPECT_EQ(object->name(), "Third");
    EXPECT_EQ(object->transform()->name(), "Third");
    EXPECT_EQ(object->tag(), "Untagged");
    object->SetTag("Player");
    EXPECT_TRUE(marker->CompareTag("Player"));
    object->SetLayer(5);
    EXPECT_EQ(object->layer(), 5);
    EXPECT_EQ(object->scene(), SceneManager::GetActiveScene());
}

TEST_F(GameObjectTest, DestroyImmediateReadsNullAtOnce) {
    GameObject* object = GameObject::Create("Gone");
    GameObject* child = GameObject::Create("Child", object->transform());
    Ref<GameObject> ref(object);
    Ref<GameObject> childRef(child);
    Ref<Transform> transformRef(child->transform());
    // Takes the child and its transform along, and the refs read null without a Step().
    DestroyImmediate(object);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(GameObject::Find("Gone"), nullptr);
    Step();
    EXPECT_TRUE(ref.IsDestroyed());
}

TEST_F(GameObjectTest, DontDestroyOnLoadTakesRootsOnly) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains("DontDestroyOnLoad only works for root GameObjects"));
    EXPECT_EQ(child->scene(), root->scene());
    // Passing a component moves its whole game object, and the child follows into the same scene.
    DontDestroyOnLoad(root->transform());
    EXPECT_EQ(root->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(child->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(GameObject::Find("Child"), child);
}
