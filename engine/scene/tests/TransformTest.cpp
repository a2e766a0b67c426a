/*
 * Transform maths and hierarchy upkeep are checked against values worked out by hand or by going
 * to world space and back. Tests build small parent chains with Make, change local or world
 * values, and compare components within a tolerance because rotations bring in rounding. The later
 * tests cover sibling order, refused cycles and the active state that a child takes from its
 * parent.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class TransformTest : public Testing::EngineFixture {};

// The tolerance is absolute and applies to each component separately, not to the distance between
// the points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The transform comes with its game object, so callers keep a plain pointer and delete nothing.
Transform* Make(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->transform();
}

} // namespace

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    Transform* parent = Make("parent");
    parent->SetLocalPosition({1, 0, 0});
    parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    Transform* child = Make("child", parent);
    // Scale, rotation and position apply in that order: (0,0,1) doubles to (0,0,2), turns to
    // (2,0,0), and the parent's (1,0,0) makes it (3,0,0).
    child->SetLocalPosition({0, 0, 1});

    // Turning 90 degrees about y takes +z to +x (left-handed, y up).
    ExpectNear(child->position(), {3, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(parent->right(), {0, 0, -1});

    // The child is not touched, yet its world position must follow: the turned offset (2,0,0) plus
    // (0,5,0).
    parent->SetLocalPosition({0, 5, 0});
    ExpectNear(child->position(), {2, 5, 0});
    // The inverse path: subtracting the parent's position leaves (0,0,4), undoing the turn gives
    // (-4,0,0), and dividing by the scale of 2 gives (-2,0,0).
    child->SetPosition({0, 5, 4});
    ExpectNear(child->localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    Transform* parent = Make("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 1, 1});
    parent->SetRotation(Quaternion::Euler(0, 0, 90));

    Transform* stays = Make("stays");
    stays->SetPosition({1, 2, 3});
    stays->SetParent(parent, true);
    ExpectNear(stays->position(), {1, 2, 3});
    ExpectNear(stays->eulerAngles(), {0, 0, 0});

    Transform* local = Make("local");
    local->SetLocalPosition({1, 0, 0});
    local->SetParent(parent, false);
    ExpectNear(local->localPosition(), {1, 0, 0});
    // With the parent's values this is (10,2,0): x doubles to 2, the turn about z points it along
    // +y, and the parent sits at x = 10.
    ExpectNear(local->position(), parent->TransformPoint({1, 0, 0}));

    stays->SetParent(nullptr, true);
    ExpectNear(stays->position(), {1, 2, 3});
    EXPECT_EQ(stays->parent(), nullptr);
    EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(TransformTest, PointsRoundTripThroughWorldSpace) {
    struct Case {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    // No scale has a zero component, since a zero could not be inverted. The third case is
    // non-uniform, which together with the child's own rotation is the harder one to undo.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{3, -2, 7}, {30, 45, 60}, {1, 1, 1}},
        {{1, 1, 1}, {0, 180, 0}, {2, 3, 4}},
        {{-5, 0, 2}, {-80, 10, 200}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        Transform* parent = Make("parent");
        parent->SetLocalPosition(c.position);
        parent->SetLocalEulerAngles(c.euler);
        parent->SetLocalScale(c.scale);
        Transform* child = Make("child", parent);
        child->SetLocalPosition({0.5f, -1, 2});
        child->SetLocalEulerAngles({10, 20, 30});

        const Vector3 point{4, 5, -6};
        ExpectNear(child->InverseTransformPoint(child->TransformPoint(point)), point, 1e-3f);
        ExpectNear(child->InverseTransformDirection(child->TransformDirection(point)), point, 1e-3f);
        ExpectNear(child->InverseTransformVector(child->TransformVector(point)), point, 1e-3f);
        // Does the same round trip through the two matrices, so they must be inverses of each
        // other as well.
        ExpectNear(child->worldToLocalMatrix().MultiplyPoint3x4(child->localToWorldMatrix().MultiplyPoint3x4(point)),
                   point, 1e-3f);
        ExpectNear(child->position(), parent->TransformPoint(child->localPosition()));
    }
}

TEST_F(TransformTest, LossyScaleMultipliesDownTheChain) {
    Transform* a = Make("a");
    a->SetLocalScale({2, 3, 4});
    Transform* b = Make("b", a);
    // Without rotation the scales multiply per component: 2 * 0.5, 3 * 2 and 4 * -1, and the
    // negative sign survives.
    b->SetLocalScale({0.5f, 2, -1});
    ExpectNear(b->lossyScale(), {1, 6, -4});
    ExpectNear(b->TransformVector({1, 1, 1}), {1, 6, -4});
}

TEST_F(TransformTest, SiblingsKeepTheirOrder) {
    Transform* parent = Make("parent");
    Transform* a = Make("a", parent);
    Transform* b = Make("b", parent);
    Transform* c = Make("c", parent);
    EXPECT_EQ(parent->GetChild(2), c);
    // The order goes from a, b, c to c, a, b, so a moves to index 1 without being touched itself.
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(2), a);
    // An index past the end is clamped to the last place, 2 for three children, while GetChild
    // throws for one.
    b->SetSiblingIndex(99);
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    EXPECT_THROW(parent->GetChild(3), ArgumentOutOfRangeException);
    EXPECT_THROW(parent->GetChild(-1), ArgumentOutOfRangeException);

    Transform* grandchild = Make("g", b);
    // The path is relative to parent and steps down one level per slash; a missing name gives
    // null, not an exception.
    EXPECT_EQ(parent->Find("b/g"), grandchild);
    EXPECT_EQ(parent->Find("b/missing"), nullptr);
    EXPECT_EQ(grandchild->root(), parent);
    EXPECT_TRUE(grandchild->IsChildOf(parent));
    EXPECT_FALSE(parent->IsChildOf(grandchild));
}

TEST_F(TransformTest, AParentInsideItsOwnSubtreeIsRefused) {
    Transform* parent = Make("parent");
    Transform* child = Make("child", parent);
    // Accepting this would close a loop with no root. The call logs one error and leaves both
    // links as they were.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(TransformTest, MovesTurnsAndLooks) {
    Transform* t = Make("t");
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    // Translate uses the transform's own axes by default; after the 90 degree turn its +z is world
    // +x.
    t->Translate({0, 0, 1});
    ExpectNear(t->position(), {1, 0, 0});
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->position(), {1, 0, 1});
    // Adds to the existing turn, making 180 degrees in total; the world turn of -180 below brings
    // it back to 0.
    t->Rotate({0, 90, 0});
    ExpectNear(t->forward(), {0, 0, -1});
    t->Rotate(Vector3::up(), -180, Space::World);
    ExpectNear(t->forward(), {0, 0, 1});
    // LookAt takes a point, not a direction: from (1,0,1) this one lies straight along +z.
    t->LookAt(Vector3{1, 0, 5});
    ExpectNear(t->forward(), {0, 0, 1});
    t->LookAt(Vector3{-3, 0, 1});
    ExpectNear(t->forward(), {-1, 0, 0});
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    Transform* inactive = Make("inactive");
    inactive->gameObject()->SetActive(false);
    Transform* t = Make("t");
    // Only the inherited state changes; t's own active flag stays set, so detaching it makes it
    // active again.
    t->SetParent(inactive);
    EXPECT_FALSE(t->gameObject()->activeInHierarchy());
    t->SetParent(nullptr);
    EXPECT_TRUE(t->gameObject()->activeInHierarchy());
}
