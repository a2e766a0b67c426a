/*
 * Checks how pointer input becomes clicks and drags: the topmost raycast target is found, canvas
 * groups and interactable flags are applied, and each finger keeps its own press. Simple cases go
 * through ui.Click, which also reports what was hit. Cases that depend on single phases inject
 * pointer events and call Step to have them handled, and one test plays a script through the
 * engine's own Input. The button handlers only count, so the checks compare leftClicks and
 * rightClicks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

// Records the drag events it gets.
class DragProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    // Adds up the deltas, so a test can compare the whole distance reported during the drag.
    void OnDrag(PointerEventData& data) override { moved += data.delta; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    int begins = 0;
    int ends = 0;
    Vector2 moved;
};

class EventSystemTest : public UITest {
protected:
    // Two buttons side by side and an optional full-screen cover over them.
    void ShowButtons(bool cover, bool coverBlocks = true) {
        UINode canvas = UINode::Canvas("Canvas");
        canvas.Add(UINode::Button("Left", {.caption = "L", .onClick = [this] { ++leftClicks; }}).Position({-300, 0}),
                   UINode::Button("Right", {.caption = "R", .onClick = [this] { ++rightClicks; }}).Position({300, 0}));
        // The cover is added last and therefore lies above both buttons.
        if (cover) {
            canvas.Add(UINode::Image("Cover", {.raycastTarget = true})
                           .Stretch()
                           .Color({0, 0, 0, 0})
                           .Configure([coverBlocks](GameObject* object) {
                               // The cover is fully transparent but still a raycast target, so
                               // this flag alone decides whether it stops the pointer.
                               object->AddComponent<CanvasGroup>()->SetBlocksRaycasts(coverBlocks);
                           }));
        }
        Show(std::move(canvas));
    }
    int leftClicks = 0;
    int rightClicks = 0;
};

TEST_F(EventSystemTest, AClickReachesTheButtonUnderTheFinger) {
    ShowButtons(false);
    auto result = ui.Click("Canvas/Left");
    EXPECT_TRUE(result);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(EventSystemTest, AClickThroughACoverThatBlocksRaycastsReachesNothing) {
    ShowButtons(true);
    auto result = ui.Click("Canvas/Left");
    // The button exists, so it is found, but the pointer meets the cover first and the click never
    // gets to it.
    EXPECT_TRUE(result.found);
    EXPECT_FALSE(result.reached);
    EXPECT_EQ(result.hit, "Canvas/Cover");
    EXPECT_EQ(leftClicks, 0);
}

TEST_F(EventSystemTest, ACoverWhoseGroupLetsRaycastsThroughDoesNotBlock) {
    ShowButtons(true, false);
    EXPECT_TRUE(ui.Click("Canvas/Left"));
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(EventSystemTest, ANonInteractableButtonDoesNothing) {
    ShowButtons(false);
    Get<Button>("Canvas/Left")->SetInteractable(false);
    EXPECT_FALSE(ui.IsInteractable("Canvas/Left"));
    auto result = ui.Click("Canvas/Left");
    // A disabled button still takes the pointer, so the click counts as reached. Only its handler
    // is held back.
    EXPECT_TRUE(result.reached);
    EXPECT_EQ(leftClicks, 0);
}

TEST_F(EventSystemTest, AGroupThatIsNotInteractableDisablesTheButtonsBelow) {
    ShowButtons(false);
    // The group sits on the canvas, above both buttons, and switches them off without touching
    // their own flags.
    Find("Canvas")->AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(ui.IsInteractable("Canvas/Right"));
    ui.Click("Canvas/Right");
    EXPECT_EQ(rightClicks, 0);
    // A group that ignores its parents restores it.
    auto* own = Find("Canvas/Right")->AddComponent<CanvasGroup>();
    // The button's own group is interactable by default. Once it ignores its parents, the canvas
    // group's setting no longer counts.
    own->SetIgnoreParentGroups(true);
    ui.Click("Canvas/Right");
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(EventSystemTest, AReleaseAwayFromThePressedButtonIsNoClick) {
    ShowButtons(false);
    Vector2 left = ui.ScreenCenter("Canvas/Left");
    Vector2 right = ui.ScreenCenter("Canvas/Right");
    UIInput::InjectPointer({0, left, PointerPhase::Began});
    Step();
    // The press belongs to Left and the release happens over Right. A click needs both on the same
    // button, so neither handler may run.
    UIInput::InjectPointer({0, right, PointerPhase::Moved});
    Step();
    UIInput::InjectPointer({0, right, PointerPhase::Ended});
    Step();
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(EventSystemTest, EveryFingerIsFollowedOnItsOwn) {
    ShowButtons(false);
    Vector2 left = ui.ScreenCenter("Canvas/Left");
    Vector2 right = ui.ScreenCenter("Canvas/Right");
    // Both fingers go down in the same frame, told apart by their ids 0 and 1.
    UIInput::InjectPointer({0, left, PointerPhase::Began});
    UIInput::InjectPointer({1, right, PointerPhase::Began});
    Step();
    UIInput::InjectPointer({1, right, PointerPhase::Ended});
    // Finger 0 rests while finger 1 lifts. Its press must survive that release, which the click
    // counted after its own release proves.
    UIInput::InjectPointer({0, left, PointerPhase::Stationary});
    Step();
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);
    UIInput::InjectPointer({0, left, PointerPhase::Ended});
    Step();
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(EventSystemTest, DragsStartPastTheThresholdAndGoToTheNearestHandler) {
    DragProbe* probe = nullptr;
    Show(UINode::Canvas("Canvas").Add(
        UINode::Empty("Area")
            .Size({800, 800})
            .Configure([&probe](GameObject* object) { probe = object->AddComponent<DragProbe>(); })
            .Add(UINode::Image("Inner", {.raycastTarget = true}).Size({400, 400}))));
    ASSERT_NE(probe, nullptr);
    Vector2 centre = ui.ScreenCenter("Canvas/Area/Inner");
    UIInput::InjectPointer({0, centre, PointerPhase::Began});
    Step();
    // A move of 4 pixels stays within the threshold, so no drag begins yet.
    UIInput::InjectPointer({0, centre + Vector2(4, 0), PointerPhase::Moved});
    Step();
    EXPECT_EQ(probe->begins, 0);
    UIInput::InjectPointer({0, centre + Vector2(30, 0), PointerPhase::Moved});
    Step();
    EXPECT_EQ(probe->begins, 1);
    // Only the move that started the drag is reported, 30 - 4 = 26. The 4 pixels before it are not
    // made up for.
    EXPECT_NEAR(probe->moved.x, 26.0f, 1e-3f);
    UIInput::InjectPointer({0, centre + Vector2(30, 0), PointerPhase::Ended});
    Step();
    EXPECT_EQ(probe->ends, 1);
}

TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirstAcrossCanvases) {
    Show(UINode::Canvas("Canvas").Add(UINode::Image("Back", {.raycastTarget = true}).Size({400, 400}),
                                      UINode::Image("Front", {.raycastTarget = true}).Size({200, 200}),
                                      UINode::Image("Ignored", {.raycastTarget = false}).Size({200, 200})));
    // Built without a parent, this is a second canvas beside the shown one, and its order of 5
    // puts it in front.
    UINode::Canvas("Overlay", 5).Add(UINode::Image("Top", {.raycastTarget = true}).Size({100, 100})).Build(nullptr);
    std::vector<RaycastResult> results;
    EventSystem::RaycastAll(Vector2(960, 540), results);
    // Ignored lies above Front at the same point but is no raycast target, so three hits remain.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].gameObject->name(), "Top");
    EXPECT_EQ(results[1].gameObject->name(), "Front");
    EXPECT_EQ(results[2].gameObject->name(), "Back");
    EXPECT_EQ(results[0].sortingOrder, 5);
    // At 150 pixels from the centre, Top (50 to each side) and Front (100) are missed and only
    // Back (200) is hit. The vector is reused on purpose: a size of 1 shows that earlier results
    // are dropped.
    EventSystem::RaycastAll(Vector2(960 + 150, 540), results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject->name(), "Back");
}

TEST_F(EventSystemTest, TouchesOfTheEngineInputReachTheUi) {
    ShowButtons(false);
    Vector2 left = ui.ScreenCenter("Canvas/Left");
    Vector2 right = ui.ScreenCenter("Canvas/Right");
    InputScript script;
    // A tap inside one frame, and a second finger down and up two frames later.
    script.Down(0, 41, left).Up(0, 41, left).Down(2, 42, right).Up(3, 42, right);
    Input::Play(script);
    // The script's last event is on frame 3, so six frames play it to the end.
    Step(6);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
    Show(UINode::Canvas("Canvas").Add(
        UINode::Button("Boom", {.caption = "!", .onClick = [] { throw std::runtime_error("bang"); }})));
    // The exception must be caught on the way from the handler, or it would leave this call and
    // fail the test. Its message is then looked up in the log.
    ui.Click("Canvas/Boom");
    EXPECT_TRUE(log.Contains("bang"));
}

} // namespace
} // namespace Engine::UI
