/*
 * Tests EngineUtil inside a running engine supplied by the fixture, from plain vector and
 * rectangle arithmetic to scene queries, child removal, layout setters and events. The scene tests
 * build objects through LoadScene or GameObject::Create, call the helpers and read the outcome
 * back from transforms, returned components or the log. Marker and the types around it give the
 * queries something to find, and their ids show which object was found and in what order. Game
 * objects are destroyed at the end of a frame, so tests that wait for it call Step first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/utils/EngineUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/EngineFixture.h"

using Tolvex::Common::Utils::EngineUtil;

namespace {

class EngineUtilTest : public Engine::Testing::EngineFixture {};

} // namespace

// Assigned means that the reference holds an object, even a destroyed one. That differs from the
// truth test of Ref, which turns false on destruction.
TEST_F(EngineUtilTest, AssignmentChecksLookAtTheReferenceOnly) {
    EXPECT_TRUE(EngineUtil::IsUnassigned(static_cast<const Engine::Object*>(nullptr)));
    EXPECT_TRUE(EngineUtil::IsUnassigned(Engine::Ref<Engine::Object>()));
    EXPECT_TRUE(EngineUtil::IsUnassigned(std::shared_ptr<Engine::Object>()));

    auto asset = std::make_shared<Engine::Object>("clip");
    Engine::Ref<Engine::Object> ref(asset);
    EXPECT_TRUE(EngineUtil::IsAssigned(asset.get()));
    EXPECT_TRUE(EngineUtil::IsAssigned(ref));
    EXPECT_TRUE(EngineUtil::IsAssigned(asset));

    // The shared pointer keeps the C++ object in memory, so ref and asset still refer to it after
    // Destroy. For this plain object ref tests false at once, without a Step.
    Engine::Destroy(asset.get());
    EXPECT_FALSE(ref);
    EXPECT_TRUE(EngineUtil::IsAssigned(ref)); // destroyed but still referenced
    EXPECT_FALSE(EngineUtil::IsUnassigned(ref));
    EXPECT_TRUE(EngineUtil::IsAssigned(asset));
}

namespace {

using Engine::Matrix4x4;
using Engine::Ray;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// Compares each component within four units in the last place, which leaves room for rounding in
// the helpers.
void ExpectVector(const Vector2& actual, float x, float y) {
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

} // namespace

TEST_F(EngineUtilTest, RectangleHelpersMapBetweenPointsAndNormalisedCoordinates) {
    const Rect r(10, 20, 100, 50);
    // x = 10 + 0.5 * 100 = 60 and y = 20 + 2 * 50 = 120. The factor 2 lies outside the rectangle
    // and must not be clamped; the next line runs the same numbers backwards.
    ExpectVector(EngineUtil::NormalizedToPointUnclamped(r, {0.5f, 2.0f}), 60, 120);
    ExpectVector(EngineUtil::PointToNormalizedUnclamped(r, {60, 120}), 0.5f, 2.0f);
    // The vector holds two corners, not a position and a size: 10 + 100 = 110 and 20 + 50 = 70.
    EXPECT_EQ(EngineUtil::ToVector(r), Vector4(10, 20, 110, 70));
    // Position and size are both scaled by axis: x 10 * 2, y 20 * 0.5, width 100 * 2, height 50 *
    // 0.5. NormalizeTo divides in the same way.
    EXPECT_EQ(EngineUtil::ScaleBy(r, {2, 0.5f}), Rect(20, 10, 200, 25));
    EXPECT_EQ(EngineUtil::NormalizeTo(r, {10, 10}), Rect(1, 2, 10, 5));
    // A rectangle of zero width divides 1 by 0, which gives infinity in floating point.
    const Vector2 flat = EngineUtil::PointToNormalizedUnclamped(Rect(0, 0, 0, 1), {1, 0});
    EXPECT_TRUE(std::isinf(flat.x));
}

TEST_F(EngineUtilTest, VectorHelpersFollowTheirFormulas) {
    // The dot product is 1 * 3 + 2 * 4 = 11 and the cross product 1 * 4 - 2 * 3 = -2.
    ExpectVector(EngineUtil::DotCross({1, 2}, {3, 4}), 11, -2);
    // (1 + 2i)(3 + 4i) has the real part 3 - 8 = -5 and the imaginary part 4 + 6 = 10.
    ExpectVector(EngineUtil::ComplexMultiply({1, 2}, {3, 4}), -5, 10);
    EXPECT_FLOAT_EQ(EngineUtil::InvLength({3, 4}), 0.2f);
    // A zero vector has no finite inverse length; the result is infinity, and callers have to
    // expect it.
    EXPECT_EQ(EngineUtil::InvLength({0, 0}), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(EngineUtil::Angle({0, 1}), 1.57079637f);
    // The first argument holds one factor for each axis: x = 0 + 0.5 * 10 = 5 and y = 10 + 2 * 10
    // = 30, past the end point. The inverse below recovers the factors.
    ExpectVector(EngineUtil::LerpUnclamped({0.5f, 2}, {0, 10}, {10, 20}), 5, 30);
    ExpectVector(EngineUtil::InverseLerpUnclamped({5, 30}, {0, 10}, {10, 20}), 0.5f, 2);
}

TEST_F(EngineUtilTest, RoundToIntRoundsEachAxisUnderTheMode) {
    using Mode = Tolvex::Common::Utils::MathUtil::RoundingMode;
    // The default mode sends ties to the even neighbour, so 2.5 gives 2 and -1.5 gives -2. Floor
    // reaches the same pair by going down on both axes.
    EXPECT_EQ(EngineUtil::RoundToInt({2.5f, -1.5f}), Engine::Vector2Int(2, -2));
    EXPECT_EQ(EngineUtil::RoundToInt({2.5f, -1.5f}, Mode::Floor), Engine::Vector2Int(2, -2));
    EXPECT_EQ(EngineUtil::RoundToInt({2.1f, -1.9f}, Mode::Ceiling), Engine::Vector2Int(3, -1));
}

TEST_F(EngineUtilTest, RaysAreTransformedAndCastOntoTheZPlane) {
    const Matrix4x4 shift = Matrix4x4::Translate({1, 2, 3});
    // A translation moves the origin of the ray but must leave its direction as it was.
    const Ray moved = EngineUtil::MultiplyRay(shift, Ray({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(moved.origin(), Vector3(1, 2, 3));
    EXPECT_EQ(moved.direction(), Vector3(0, 0, 1));

    // Origin (1, 2, 3) along (0, 0, 1): crosses z = 0 at (1, 2) with k = 3.
    const Vector4 hit = EngineUtil::CastRayAlongZAxis(shift, Ray({0, 0, 0}, {0, 0, 1}));
    // The plane lies behind the origin here, since the ray starts at z = 3 and moves toward larger
    // z. It still counts as a hit, with 1 in the third component.
    EXPECT_EQ(hit, Vector4(1, 2, 1, 3));
    // Starting at z = -2 with equal steps in x and z, the ray has moved 2 along x when it reaches
    // z = 0.
    const Vector4 slanted = EngineUtil::CastRayAlongZAxis(Matrix4x4::identity(), Ray({0, 0, -2}, {1, 0, 1}));
    EXPECT_NEAR(slanted.x, 2.0f, 1e-5f);
    EXPECT_NEAR(slanted.y, 0.0f, 1e-5f);

    // Scaling z by 0 leaves the direction without a z part, so no single crossing exists. The
    // result is then an infinite point with 0 in the last two components, where a hit has 1 in the
    // third.
    const Matrix4x4 flatten = Matrix4x4::Scale({1, 1, 0});
    const Vector4 parallel = EngineUtil::CastRayAlongZAxis(flatten, Ray({0, 0, 5}, {0, 1, 1}));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(parallel.x, inf);
    EXPECT_EQ(parallel.y, inf);
    EXPECT_EQ(parallel.z, 0.0f);
    EXPECT_EQ(parallel.w, 0.0f);
}

TEST_F(EngineUtilTest, LayerMaskContainsOnlyLayersZeroToThirtyOne) {
    // Bit n of the mask stands for layer n, and -1 has all 32 bits set.
    EXPECT_TRUE(EngineUtil::Contains(1, 0));
    EXPECT_FALSE(EngineUtil::Contains(1, 1));
    EXPECT_TRUE(EngineUtil::Contains(-1, 31));
    // Even a full mask has to answer false for -1 and 32. Shifting a 32-bit value by such a count
    // is undefined in C++, so these layers need a range check.
    EXPECT_FALSE(EngineUtil::Contains(-1, -1));
    EXPECT_FALSE(EngineUtil::Contains(-1, 32));
}

TEST_F(EngineUtilTest, CurveTimesComeFromTheFirstAndLastKeys) {
    // A curve without keys has no first or last key to read, and both times fall back to 0.
    EXPECT_EQ(EngineUtil::GetBeginTime(Engine::AnimationCurve()), 0.0f);
    EXPECT_EQ(EngineUtil::GetEndTime(Engine::AnimationCurve()), 0.0f);
    // A single key is both the first and the last. The expected 2 is its time, not its value 5.
    const Engine::AnimationCurve one{Engine::Keyframe(2, 5)};
    EXPECT_EQ(EngineUtil::GetBeginTime(one), 2.0f);
    EXPECT_EQ(EngineUtil::GetEndTime(one), 2.0f);
    const auto line = Engine::AnimationCurve::Linear(1, 0, 4, 1);
    EXPECT_EQ(EngineUtil::GetBeginTime(line), 1.0f);
    EXPECT_EQ(EngineUtil::GetEndTime(line), 4.0f);
}

namespace {

using Engine::Behaviour;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Scene;
using Engine::SceneManager;
using Engine::Transform;

// A component kind the queries look for, and an interface that some components implement.
class Marker : public Behaviour {
public:
    int id = 0;
};
// A query for Marker must find this derived type too, while a query for Special must pass over
// plain markers.
class Special : public Marker {};
// Shares no base with Behaviour, so a query for it has to match on what a component implements.
class ITagged {
public:
    virtual ~ITagged() = default;
};
// Not a Marker in spite of its name, so the Marker queries below must leave it out.
class TaggedMarker : public Behaviour, public ITagged {};

Marker* AddMarker(GameObject* object, int id) {
    auto* marker = object->AddComponent<Marker>();
    marker->id = id;
    return marker;
}

// Keeps the order of the list, so comparing ids checks the order of the walk as well as the
// matches.
std::vector<int> Ids(const std::vector<Marker*>& markers) {
    std::vector<int> ids;
    for (const Marker* m : markers) {
        ids.push_back(m->id);
    }
    return ids;
}

// Lists the direct children in sibling order, so a comparison also notices a changed order.
std::vector<std::string> Names(Transform* node) {
    std::vector<std::string> names;
    for (int i = 0; i < node->childCount(); ++i) {
        names.push_back(node->GetChild(i)->gameObject()->name());
    }
    return names;
}

} // namespace

TEST_F(EngineUtilTest, SceneQueriesWalkRootsInOrderAndSkipInactiveObjects) {
    // The root "first" holds an inactive child with id 1 and an active one with id 2. The root
    // "second" carries ids 3 and 4 itself and has a child with the tagged component. A Marker
    // query should therefore give 2, 3, 4.
    LoadScene("Stage", [] {
        GameObject* first = GameObject::Create("first");
        GameObject* hidden = GameObject::Create("hidden", first->transform());
        AddMarker(hidden, 1);
        hidden->SetActive(false);
        GameObject* child = GameObject::Create("child", first->transform());
        AddMarker(child, 2);
        GameObject* second = GameObject::Create("second");
        AddMarker(second, 3);
        second->AddComponent<Special>()->id = 4;
        GameObject::Create("tagged", second->transform())->AddComponent<TaggedMarker>();
    });
    const Scene scene = SceneManager::GetActiveScene();
    Marker* found = EngineUtil::GetComponentInScene<Marker>(scene);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 2); // an earlier root wins; the inactive object is skipped
    EXPECT_EQ(EngineUtil::GetComponentInScene<Special>(scene)->id, 4);
    EXPECT_NE(EngineUtil::GetComponentInScene<ITagged>(scene), nullptr);
    // A game object or a component stands for the scene it is in, so both overloads search that
    // whole scene.
    EXPECT_EQ(EngineUtil::GetComponentInScene<Marker>(found->gameObject()), found);
    EXPECT_EQ(EngineUtil::GetComponentInScene<Marker>(static_cast<const Engine::Component*>(found)), found);

    // The list starts with an entry to show that the query clears it by default; otherwise id 2
    // would appear twice.
    std::vector<Marker*> all{found};
    EngineUtil::GetComponentsInScene<Marker>(scene, all);
    EXPECT_EQ(Ids(all), (std::vector<int>{2, 3, 4}));
    // With false as the last argument the matches are appended: 3 become 6 here and 9 after the
    // next query. The default then clears the list again.
    EngineUtil::GetComponentsInScene<Marker>(found->gameObject(), all, false);
    EXPECT_EQ(Ids(all), (std::vector<int>{2, 3, 4, 2, 3, 4}));
    EngineUtil::GetComponentsInAllScenes<Marker>(all, false);
    EXPECT_EQ(all.size(), 9u);
    EngineUtil::GetComponentsInAllScenes<Marker>(all);
    EXPECT_EQ(Ids(all), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

// Covers a scene without roots and one whose root has no Marker. Both give null, and the list
// query leaves the list empty.
TEST_F(EngineUtilTest, SceneWithoutMatchesYieldsNothing) {
    LoadScene("Empty", [] {});
    const Scene scene = SceneManager::GetActiveScene();
    EXPECT_EQ(EngineUtil::GetComponentInScene<Marker>(scene), nullptr);
    std::vector<Marker*> found;
    EngineUtil::GetComponentsInScene<Marker>(scene, found);
    EXPECT_TRUE(found.empty());
    LoadScene("Plain", [] { GameObject::Create("nothing here"); });
    EXPECT_EQ(EngineUtil::GetComponentInScene<Marker>(SceneManager::GetActiveScene()), nullptr);
}

TEST_F(EngineUtilTest, QueriesOnAnUnloadedSceneLogAnError) {
    LoadScene("Old", [] { AddMarker(GameObject::Create("kept"), 1); });
    const Scene old = SceneManager::GetActiveScene();
    // Loading the second scene unloads the first, so old becomes a handle to a scene that is no
    // longer loaded.
    LoadScene("New", [] {});
    ASSERT_FALSE(old.isLoaded());
    // Drops what was logged so far, so that the counts below belong to the queries alone.
    log.Clear();

    EXPECT_EQ(EngineUtil::GetComponentInScene<Marker>(old), nullptr);
    auto errors = log.Messages(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(errors[0].rfind("GetComponentInScene is called when the scene is not loaded;", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("\nStacktrace:\n"), std::string::npos);

    // The null entry stands for earlier content. The failed query keeps it when told not to clear,
    // and removes it by default even though the scene cannot be searched.
    std::vector<Marker*> list{nullptr};
    EngineUtil::GetComponentsInScene<Marker>(old, list, false);
    EXPECT_EQ(list.size(), 1u);
    EngineUtil::GetComponentsInScene<Marker>(old, list);
    EXPECT_TRUE(list.empty());
    errors = log.Messages(Engine::LogType::Error);
    // The log was not cleared in between, so this counts one error for each of the three queries.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2].rfind("GetComponentsInScene is called when the scene is not loaded;", 0), 0u) << errors[2];
}

TEST_F(EngineUtilTest, DestroyChildrenDetachesTheRangeLastFirst) {
    // One removal: the number of children, the first index, how many to remove, and the names that
    // remain in order. A count of -1 reaches to the last child, so {4, 1, 2} removes c1 and c2 and
    // leaves c0 and c3, while a start past the end removes nothing.
    struct Case {
        int children;
        int start;
        int count;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {0, 0, -1, {}},
        {3, 0, 0, {"c0", "c1", "c2"}},
        {3, 0, -1, {}},
        {3, 0, 5, {}},
        {3, 1, 1, {"c0", "c2"}},
        {4, 1, 2, {"c0", "c3"}},
        // The range is cut at the last child.
        {3, 1, -1, {"c0"}},
        {3, 2, 3, {"c0", "c1"}},
        {3, 5, -1, {"c0", "c1", "c2"}},
    };
    for (const auto& c : cases) {
        GameObject* parent = GameObject::Create("parent");
        for (int i = 0; i < c.children; ++i) {
            GameObject::Create("c" + std::to_string(i), parent->transform());
        }
        EngineUtil::DestroyChildren(parent->transform(), c.start, c.count);
        EXPECT_EQ(Names(parent->transform()), c.left) << c.children << " " << c.start << " " << c.count;
        // Names were compared before this step because the parent loses the children at once. The
        // detached objects live until the frame ends, so the roots are counted only after it.
        Step();
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1); // the detached children are gone
        Engine::DestroyImmediate(parent);
        // Removes any object a failed case left behind, so that it cannot disturb the root count
        // of the next case.
        for (auto& child : SceneManager::GetActiveScene().GetRootGameObjects()) {
            Engine::DestroyImmediate(child);
        }
    }
}

TEST_F(EngineUtilTest, DestroyAllChildrenEmptiesTheNodeAtOnceAndDestroysAtTheFrameEnd) {
    GameObject* parent = GameObject::Create("parent");
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when a
    // raw pointer would dangle.
    Engine::Ref<GameObject> a(GameObject::Create("a", parent->transform()));
    Engine::Ref<GameObject> b(GameObject::Create("b", parent->transform()));
    EngineUtil::DestroyAllChildren(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
    // Between the call and the end of the frame the child is still alive and usable, but already
    // has no parent.
    EXPECT_TRUE(a);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

// The children stay attached and in order, and the parent's own flag stays set.
TEST_F(EngineUtilTest, DeactiveAllChildrenOnlyClearsActiveFlags) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = GameObject::Create("a", parent->transform());
    GameObject* b = GameObject::Create("b", parent->transform());
    EngineUtil::DeactiveAllChildren(parent->transform());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(parent->activeSelf());
    EXPECT_EQ(Names(parent->transform()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(EngineUtilTest, SetLocalPositionXYKeepsZ) {
    Transform* node = GameObject::Create("node")->transform();
    // The z of 3 must survive both overloads, the one with two floats and the one with a Vector2.
    node->SetLocalPosition({1, 2, 3});
    EngineUtil::SetLocalPositionXY(node, 4, 5);
    EXPECT_EQ(node->localPosition(), Vector3(4, 5, 3));
    EngineUtil::SetLocalPositionXY(node, Vector2(6, 7));
    EXPECT_EQ(node->localPosition(), Vector3(6, 7, 3));
}

TEST_F(EngineUtilTest, LookupsFindOrCreate) {
    GameObject* object = GameObject::Create("holder");
    // The object has no Marker yet, so this call adds one. The next call, made through the
    // component, must return the same one, which the count of 1 confirms.
    Marker* added = EngineUtil::GetOrAddComponent<Marker>(object);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(EngineUtil::GetOrAddComponent<Marker>(static_cast<const Engine::Component*>(added)), added);
    EXPECT_EQ(object->GetComponents<Marker>().size(), 1u);

    // Drops earlier messages, so that the three warnings counted below come from the three global
    // lookups.
    log.Clear();
    EXPECT_EQ(EngineUtil::GetGlobalSceneObject("holder"), object);
    // No object of this name exists, so the lookup creates it. GetGlobalComponent must then reuse
    // that object and not make a second one.
    GameObject* made = EngineUtil::GetGlobalSceneObject("Global Things");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Global Things");
    Marker* global = EngineUtil::GetGlobalComponent<Marker>("Global Things");
    EXPECT_EQ(global, made->GetComponent<Marker>());
    const auto warnings = log.Messages(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0],
              "EngineUtil.GetGlobalSceneObject is not optimized. Please check the code if this is used anywhere.");
}

TEST_F(EngineUtilTest, LayoutSettersWriteAnchorsAndOffsets) {
    GameObject* parentObject = GameObject::Create("canvas");
    auto* parent = parentObject->AddComponent<RectTransform>();
    parent->SetSizeDelta({200, 100});
    auto* rect = GameObject::Create("panel", parent)->AddComponent<RectTransform>();
    // Scale, rotation and position all start away from their defaults, so ResetLocally has
    // something to undo in each.
    rect->SetLocalScale({2, 2, 2});
    rect->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 30));
    rect->SetLocalPosition({5, 5, 7});

    EngineUtil::ResetLocally(rect);
    EXPECT_EQ(rect->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(rect->localRotation(), Engine::Quaternion::identity());
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(rect->localPosition().z, 0.0f);
    EXPECT_EQ(rect->rect().size(), Vector2(200, 100)); // stretched over the whole parent

    // One value puts both anchors at the same place on that axis; two values set minimum and
    // maximum apart. The other axis keeps what it had.
    EngineUtil::SetAnchorX(rect, 0.25f);
    EXPECT_EQ(rect->anchorMin(), Vector2(0.25f, 0));
    EXPECT_EQ(rect->anchorMax(), Vector2(0.25f, 1));
    EngineUtil::SetAnchorY(rect, 0.1f, 0.9f);
    EXPECT_EQ(rect->anchorMin(), Vector2(0.25f, 0.1f));
    EXPECT_EQ(rect->anchorMax(), Vector2(0.25f, 0.9f));
    EngineUtil::SetAnchor(rect, 0.5f, 0.5f);
    EXPECT_EQ(rect->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(rect->anchorMax(), Vector2(0.5f, 0.5f));
    // The arguments go by axis and not by corner: minimum x, maximum x, minimum y, maximum y.
    // SetOffset with four values uses the same order.
    EngineUtil::SetAnchor(rect, 0, 1, 0.2f, 0.8f);
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0.2f));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 0.8f));

    EngineUtil::SetOffset(rect, -10, 10, -5, 5);
    EXPECT_EQ(rect->offsetMin(), Vector2(-10, -5));
    EXPECT_EQ(rect->offsetMax(), Vector2(10, 5));
    // Each call builds on the state left by the one before, so y still holds -5 and 5 from the
    // four-value call.
    EngineUtil::SetOffsetX(rect, 3);
    EXPECT_EQ(rect->offsetMin(), Vector2(3, -5));
    EXPECT_EQ(rect->offsetMax(), Vector2(3, 5));
    EngineUtil::SetOffsetY(rect, -1, 2);
    EXPECT_EQ(rect->offsetMin(), Vector2(3, -1));
    EXPECT_EQ(rect->offsetMax(), Vector2(3, 2));
    EngineUtil::SetOffset(rect, 1, 1);
    EXPECT_EQ(rect->offsetMin(), Vector2(1, 1));
    EXPECT_EQ(rect->offsetMax(), Vector2(1, 1));
    EngineUtil::SetOffsetX(rect, -4, 4);
    EngineUtil::SetOffsetY(rect, 0.5f);
    EXPECT_EQ(rect->offsetMin(), Vector2(-4, 0.5f));
    EXPECT_EQ(rect->offsetMax(), Vector2(4, 0.5f));
    // The y anchors are still the 0.2 and 0.8 set before the offset calls, which shows that the
    // offset setters leave anchors alone.
    EngineUtil::SetAnchorX(rect, 0.1f, 0.2f);
    EXPECT_EQ(rect->anchorMin(), Vector2(0.1f, 0.2f));
    EXPECT_EQ(rect->anchorMax(), Vector2(0.2f, 0.8f));
}

TEST_F(EngineUtilTest, CopyToAndAnchoredPositions) {
    auto* parent = GameObject::Create("canvas")->AddComponent<RectTransform>();
    parent->SetSizeDelta({200, 100});
    auto* source = GameObject::Create("source", parent)->AddComponent<RectTransform>();
    // The source gets distinctive values throughout, so a property that CopyTo missed would differ
    // on the target.
    source->SetAnchorMin({0.1f, 0.2f});
    source->SetAnchorMax({0.9f, 0.7f});
    source->SetPivot({0, 1});
    source->SetSizeDelta({-20, 10});
    source->SetAnchoredPosition({3, 4});
    // The anchored position covers only x and y, so z is set separately. Reading x and y back
    // keeps the anchored position just set.
    source->SetLocalPosition({source->localPosition().x, source->localPosition().y, 6});
    auto* target = GameObject::Create("target", parent)->AddComponent<RectTransform>();
    // Both elements have the same parent, so equal anchors, pivot and size must also lead to equal
    // local positions and offsets.
    EngineUtil::CopyTo(source, target);
    EXPECT_EQ(target->anchorMin(), source->anchorMin());
    EXPECT_EQ(target->anchorMax(), source->anchorMax());
    EXPECT_EQ(target->pivot(), source->pivot());
    EXPECT_EQ(target->sizeDelta(), source->sizeDelta());
    EXPECT_EQ(target->anchoredPosition(), source->anchoredPosition());
    EXPECT_EQ(target->localPosition(), source->localPosition());
    EXPECT_EQ(target->offsetMin(), source->offsetMin());
    EXPECT_EQ(target->offsetMax(), source->offsetMax());

    // A 100 x 100 element with its pivot in the middle: its local rectangle runs from (-50, -50) to (50, 50).
    auto* plain = GameObject::Create("plain", parent)->AddComponent<RectTransform>();
    // The normalised point (1, 0.25) gives x = -50 + 1 * 100 = 50 and y = -50 + 0.25 * 100 = -25.
    EXPECT_EQ(EngineUtil::GetAnchoredLocalPosition(plain, {1, 0.25f}), Vector3(50, -25, 0));
    plain->SetLocalPosition({10, 20, 0});
    EXPECT_EQ(EngineUtil::GetAnchoredWorldPosition(plain, {1, 0.25f}),
              plain->localToWorldMatrix().MultiplyPoint(Vector3(50, -25, 0)));
    // The middle of the rectangle coincides with the pivot, local (0, 0), so its world position is
    // that of the element.
    EXPECT_EQ(EngineUtil::GetAnchoredWorldPosition(plain, {0.5f, 0.5f}), plain->position());
}

TEST_F(EngineUtilTest, EventTypesCarryTheirArgument) {
    EngineUtil::EngineEventInt onInt;
    int seen = 0;
    onInt.Add([&seen](int v) { seen = v; });
    onInt.Invoke(5);
    EXPECT_EQ(seen, 5);
    EngineUtil::EngineEventException onError;
    std::string message;
    // An exception_ptr cannot be inspected directly; rethrowing it is how the listener gets at the
    // message.
    onError.Add([&message](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& caught) {
            message = caught.what();
        }
    });
    onError.Invoke(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(message, "boom");
    EngineUtil::EngineEventObject onObject;
    GameObject* passed = nullptr;
    onObject.Add([&passed](GameObject* o) { passed = o; });
    GameObject* object = GameObject::Create("o");
    onObject.Invoke(object);
    EXPECT_EQ(passed, object);
    // These event types are only constructed: a new event has no listeners, so the four counts add
    // up to 0.
    EngineUtil::EngineEventBool onBool;
    EngineUtil::EngineEventFloat onFloat;
    EngineUtil::EngineEventDouble onDouble;
    EngineUtil::EngineEventString onString;
    EXPECT_EQ(onBool.count() + onFloat.count() + onDouble.count() + onString.count(), 0u);
}
