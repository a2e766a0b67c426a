/*
 * Checks how a fractional scroll position, and the whole item index rounded from it, react to
 * direct writes, drags, releases and arrow keys. The fixture hands the getter two lambdas: one
 * reads the `drag` field, the other appends reported indices to `events`. A test sets `drag`,
 * steps frames and reads the position back. A drag of 0 means held still and keeps the position,
 * while NaN means released and lets it coast or settle on an item.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/UINode.h"
#include "ui/components/UIScrollGetter.h"

using ORVANE::GameUI::Global::Components::UIScrollGetter;
using Ints = std::vector<int>;

namespace {

// NaN is unequal to every number, itself included, so it cannot collide with a real drag distance
// such as 0; it has to be recognised with isnan.
constexpr float kNoDrag = std::numeric_limits<float>::quiet_NaN();

class UIScrollGetterTest : public Engine::Testing::EngineFixture {
protected:
    // A getter over `length` items whose drag this frame is `drag` (NaN: none); changes are collected in `events`.
    UIScrollGetter* Make(int length) {
        // A height of 1000 and a scroll speed of 1 keep the sums simple: a drag of 50 px moves 50
        // / 1000 = 0.05 items.
        Engine::Screen::SetSize(1920, 1000);
        LoadScene("Scroll", [this] {
            _getter = Engine::UI::UINode::Empty("List").Build(nullptr)->AddComponent<UIScrollGetter>();
        });
        _getter->scrollSpeed = 1.0f;
        _getter->bounceSpeed = 1.0f;
        // Both lambdas capture the fixture, so a test changes the drag of the next frame just by
        // assigning the field.
        _getter->Init(
            length, [this] { return drag; }, [this](int index) { events.push_back(index); });
        return _getter;
    }
    // Only the press gets a frame of its own; the release stays queued until the next Step.
    void Key(Engine::KeyCode key) {
        Engine::Input::Queue(Engine::InputEvent::Key(Engine::InputEvent::Type::KeyDown, key));
        Step();
        Engine::Input::Queue(Engine::InputEvent::Key(Engine::InputEvent::Type::KeyUp, key));
    }

    UIScrollGetter* _getter = nullptr;
    float drag = 0.0f;
    Ints events;
};

} // namespace

TEST_F(UIScrollGetterTest, WritesRoundHalvesToEvenAndStayInsideTheList) {
    UIScrollGetter* g = Make(5);
    EXPECT_EQ(g->NowIndex(), 0);
    EXPECT_EQ(g->ScrollIndex(), 0.0f);
    // Rows run in order on one getter, so each starts from the position the row before left
    // behind, and `events` lists only what its own write raises.
    struct Case {
        float write;
        float scrollIndex;
        int nowIndex;
        Ints events;
    };
    // From 3.4, writing -0.7 or 4.7 changes nothing, since they round to -1 and 5, which are no
    // items. 5.0 and 9.0 land on the last item instead, and 9.0 raises 4 again although the index
    // was 4 already. Halves go to the even neighbour: 2.5 gives 2, 1.5 gives 2, 0.5 and -0.5 give
    // 0.
    const Case cases[] = {
        {2.5f, 2.5f, 2, {2}},   {2.6f, 2.6f, 3, {3}},   {3.4f, 3.4f, 3, {}},  {-0.7f, 3.4f, 3, {}},
        {4.7f, 3.4f, 3, {}},    {kNoDrag, 3.4f, 3, {}}, {5.0f, 4.0f, 4, {4}}, {9.0f, 4.0f, 4, {4}},
        {-0.5f, -0.5f, 0, {0}}, {0.5f, 0.5f, 0, {}},    {1.5f, 1.5f, 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        events.clear();
        g->SetScrollIndex(c.write);
        EXPECT_EQ(g->ScrollIndex(), c.scrollIndex);
        EXPECT_EQ(g->NowIndex(), c.nowIndex);
        EXPECT_EQ(events, c.events);
    }
    events.clear();
    // The last row left the index at 2, so going to 7 ends on item 4 and reports it once.
    g->SetNowIndex(7);
    EXPECT_EQ(g->NowIndex(), 4);
    EXPECT_EQ(events, Ints{4});
}

// With no items the index stays at its initial 0, although no item 0 exists.
TEST_F(UIScrollGetterTest, AnEmptyListChangesAndRaisesNothing) {
    UIScrollGetter* g = Make(0);
    for (float v : {0.0f, 1.0f, -1.0f, 3.0f}) {
        g->SetScrollIndex(v);
    }
    g->SetNowIndex(2);
    Key(Engine::KeyCode::RightArrow);
    Step(3);
    EXPECT_EQ(g->NowIndex(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(UIScrollGetterTest, TheDefaultGetterNeverMovesTheIndex) {
    UIScrollGetter* g = Make(5);
    // Replaces the lambdas from Make with a constant drag of 0 and no change callback. The write
    // to 2.3 then moves the index from 0 to 2 with nobody to tell, and 120 frames of holding must
    // not start a settle towards 2.
    g->Init(
        5, [] { return 0.0f; }, nullptr);
    g->SetScrollIndex(2.3f);
    events.clear();
    Step(120);
    EXPECT_FLOAT_EQ(g->ScrollIndex(), 2.3f);
    EXPECT_TRUE(events.empty());
}

TEST_F(UIScrollGetterTest, DraggingFrom2Point4To2Point6RaisesThreeOnce) {
    UIScrollGetter* g = Make(6);
    g->SetScrollIndex(2.4f);
    events.clear();
    // 50 px of a 1000 px screen: 0.05 items a frame.
    drag = 50.0f;
    // Four frames add 4 x 0.05 = 0.2, from 2.4 to 2.6. The index changes only where the position
    // passes 2.5, hence a single event.
    Step(4);
    EXPECT_NEAR(g->ScrollIndex(), 2.6f, 1e-5f);
    EXPECT_EQ(events, Ints{3});
    // The velocity is in items per second: 0.05 a frame at 60 frames a second is 3.
    EXPECT_NEAR(g->InertiaVelocity(), 0.05f * 60.0f, 1e-3f);
    // Held still: no velocity left, nothing moves.
    drag = 0.0f;
    Step();
    EXPECT_TRUE(std::isnan(g->InertiaVelocity()));
    EXPECT_NEAR(g->ScrollIndex(), 2.6f, 1e-5f);
}

TEST_F(UIScrollGetterTest, ReleasedAt3Point3ItSettlesOn3InTheBounceTime) {
    UIScrollGetter* g = Make(6);
    g->bounceSpeed = 2.0f; // 0.3 / 2 = 0.15 s, 9 frames
    g->SetScrollIndex(3.3f);
    drag = kNoDrag;
    Step();
    EXPECT_TRUE(g->BounceRunning());
    // With the release frame this makes five frames, 0.083 s of the 0.15 s, so the position is
    // still on its way; five more go past the end.
    Step(4);
    EXPECT_GT(g->ScrollIndex(), 3.0f);
    EXPECT_LT(g->ScrollIndex(), 3.3f);
    Step(5);
    EXPECT_FLOAT_EQ(g->ScrollIndex(), 3.0f);
    EXPECT_EQ(g->NowIndex(), 3);
    // Settled, it keeps writing the same position.
    Step(10);
    EXPECT_FLOAT_EQ(g->ScrollIndex(), 3.0f);
}

TEST_F(UIScrollGetterTest, MovesThatCannotTakeTimeLandAtOnce) {
    // The settle time is distance / speed: 0.3 / 0 is infinite and 0.3 / -1 is negative, so
    // neither can be waited for and one frame must finish the move.
    for (float speed : {0.0f, -1.0f}) {
        UIScrollGetter* g = Make(6);
        g->bounceSpeed = speed;
        g->SetScrollIndex(3.3f);
        drag = kNoDrag;
        Step();
        EXPECT_FLOAT_EQ(g->ScrollIndex(), 3.0f);
    }
    // Here the distance is 0, so the settle time is 0 as well.
    UIScrollGetter* g = Make(6);
    g->SetScrollIndex(3.0f);
    drag = kNoDrag;
    Step();
    EXPECT_FLOAT_EQ(g->ScrollIndex(), 3.0f);
}

TEST_F(UIScrollGetterTest, InertiaRunsOnlyInsideTheList) {
    UIScrollGetter* g = Make(10);
    g->allowInertia = true;
    g->inertiaDeceleration = 1.0f;
    g->SetScrollIndex(3.0f);
    drag = 50.0f;
    Step(2);
    const float released = g->ScrollIndex();
    drag = kNoDrag;
    Step(10);
    // Released at 3 items a second, ten frames could cover about 0.5 items; 0.3 leaves room for
    // the slowing down.
    EXPECT_GT(g->ScrollIndex(), released + 0.3f);
    EXPECT_FALSE(g->BounceRunning());
    EXPECT_LT(g->InertiaVelocity(), 3.0f);

    // At the last item, a release settles at once instead of coasting on.
    g->SetScrollIndex(8.8f);
    // Two frames of 0.2 lead from 8.8 to 9.2, past the last index 9 but still rounding to it.
    drag = 200.0f;
    Step(2);
    EXPECT_NEAR(g->ScrollIndex(), 9.2f, 1e-4f);
    drag = kNoDrag;
    Step();
    EXPECT_TRUE(g->BounceRunning());
    EXPECT_TRUE(std::isnan(g->InertiaVelocity()));
}

TEST_F(UIScrollGetterTest, NoScreenOrNoFrameTimeLeavesPositionAndVelocity) {
    UIScrollGetter* g = Make(10);
    g->SetScrollIndex(3.0f);
    drag = 50.0f;
    Step();
    const float velocity = g->InertiaVelocity();
    // The drag stays at 50 while the height is 0, so dividing by it would make position and
    // velocity infinite. Both must keep the values of the one frame before, 3.0 + 0.05 for the
    // position.
    Engine::Screen::SetSize(1920, 0);
    Step(3);
    EXPECT_FLOAT_EQ(g->ScrollIndex(), 3.05f);
    EXPECT_FLOAT_EQ(g->InertiaVelocity(), velocity);
    EXPECT_TRUE(std::isfinite(g->InertiaVelocity()));
}

// The two ends differ: left on the first item raises nothing, right on the last item reports that
// item again.
TEST_F(UIScrollGetterTest, ArrowKeysStepOneItem) {
    UIScrollGetter* g = Make(3);
    Key(Engine::KeyCode::LeftArrow);
    EXPECT_EQ(g->NowIndex(), 0);
    EXPECT_TRUE(events.empty());
    Key(Engine::KeyCode::RightArrow);
    EXPECT_EQ(g->NowIndex(), 1);
    g->SetScrollIndex(2.0f);
    events.clear();
    // On the last item the right arrow selects it again.
    Key(Engine::KeyCode::RightArrow);
    EXPECT_EQ(g->NowIndex(), 2);
    EXPECT_EQ(events, Ints{2});
}
