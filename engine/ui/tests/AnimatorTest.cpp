/*
 * Checks that playing an Animator state by name applies its clip on the right layer and from the
 * right time. The fixture puts a CanvasGroup and an Animator on one object, with two half-second
 * alpha fades on layer 0 and a looping one-second clip on layer 1 that writes its time to
 * spinTime. Play applies the first pose at once, and Step then moves time on at 60 frames a
 * second.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

class AnimatorTest : public UITest {
protected:
    void SetUp() override {
        Show(UINode::Canvas("Canvas").Add(UINode::Empty("Cover").Configure([this](GameObject* object) {
            group = object->AddComponent<CanvasGroup>();
            animator = object->AddComponent<Animator>();
            AnimationClip in(0.5f);
            // The pointer is captured by value, because the curve's function outlives this lambda
            // inside the Animator.
            in.AddCurve([g = group](float a) { g->SetAlpha(a); }, AnimationCurve::Linear(0, 0, 0.5f, 1));
            animator->AddState("IN", in);
            AnimationClip out(0.5f);
            out.AddCurve([g = group](float a) { g->SetAlpha(a); }, AnimationCurve::Linear(0, 1, 0.5f, 0));
            animator->AddState("OUT", out);
            AnimationClip spin(1.0f, true);
            spin.SetFunction([this](float t) { spinTime = t; });
            animator->AddState("Spin", spin, 1);
        })));
    }
    CanvasGroup* group = nullptr;
    Animator* animator = nullptr;
    float spinTime = -1.0f;
};

TEST_F(AnimatorTest, PlayingAStateByNameDrivesItsCurves) {
    animator->Play("IN");
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // 15 frames are 0.25 s, half of the clip, so alpha and normalized time both read 0.5.
    Step(15);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("IN"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // 30 more frames pass the clip's end, where alpha holds at 1.
    Step(30);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // Playing the running state again goes on; another state starts from its beginning.
    animator->Play("IN");
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    animator->Play("OUT");
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(AnimatorTest, LayersNormalizedTimesAndUnknownStates) {
    // Layer -1 leaves the Animator to find the layer that has the state, here layer 1.
    animator->Play("Spin", -1, 0.25f);
    EXPECT_FLOAT_EQ(spinTime, 0.25f);
    Step(60);
    // A full loop brings the clip time back to 0.25, while the normalized time keeps counting
    // loops and reads 1.25.
    EXPECT_NEAR(spinTime, 0.25f, 1e-3f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.25f, 1e-3f);
    animator->Play("IN", 0, 0.5f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    animator->Play("Missing");
    EXPECT_TRUE(log.Contains("Missing"));
}

} // namespace
} // namespace Engine::UI
