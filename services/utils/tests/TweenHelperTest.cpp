/*
 * Runs each tween helper on one panel that carries all the component kinds they accept, steps the
 * engine past the tween's duration and reads the property back. Further tests pin down when the
 * end value is fixed, which ease applies by default, and what happens to a tween whose target is
 * destroyed or null.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "services/utils/TweenHelper.h"

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using ORVANE::Utils::TweenHelper;

namespace {

class TweenHelperTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        LoadScene("Tweens", [] {
            // All components sit on one object, so destroying the panel takes every tween target
            // with it.
            GameObject* object = GameObject::Create("panel");
            object->AddComponent<Engine::RectTransform>();
            object->AddComponent<Engine::UI::Image>();
            object->AddComponent<Engine::UI::Shadow>();
            object->AddComponent<Engine::UI::CanvasGroup>();
            object->AddComponent<Engine::AudioSource>();
        });
        // Looked up anew for each test, as the pointers of the previous test belong to a scene
        // that is gone.
        panel = GameObject::Find("panel");
        image = panel->GetComponent<Engine::UI::Image>();
    }
    // 60 frames of 1/60 s: the one-second tweens below are over.
    void StepOneSecond() { Step(61); }

    GameObject* panel = nullptr;
    Engine::UI::Image* image = nullptr;
};

} // namespace

TEST_F(TweenHelperTest, FadeEndsAtTheColourOfCallTimeWithTheNewAlpha) {
    image->SetColor(Color(1, 0, 0, 1));
    // The end value is worked out here: the current red with alpha 0, that is (1, 0, 0, 0). The
    // green set next is overwritten as the tween runs.
    TweenHelper::DoFade(image, 0, 1);
    // Changing the colour after the tween was made does not move its end.
    image->SetColor(Color(0, 1, 0, 1));
    StepOneSecond();
    EXPECT_EQ(image->color(), Color(1, 0, 0, 0));
}

TEST_F(TweenHelperTest, EachHelperMovesItsPropertyToTheEndValue) {
    auto* shadow = panel->GetComponent<Engine::UI::Shadow>();
    auto* group = panel->GetComponent<Engine::UI::CanvasGroup>();
    auto* source = panel->GetComponent<Engine::AudioSource>();
    auto* rect = panel->GetComponent<Engine::RectTransform>();
    // Starts the fill at 0, so reaching 0.75 shows that the tween moved it.
    image->SetFillAmount(0);
    // These tweens all run at once, and the image has a colour and a fill tween together, so
    // neither may cancel the other.
    TweenHelper::DoColor(image, Color(0, 0, 1, 1), 1);
    TweenHelper::DoColor(shadow, Color(1, 1, 1, 0.25f), 1);
    TweenHelper::DoFade(group, 0.5f, 1);
    TweenHelper::DoVolume(source, 0.25f, 1);
    TweenHelper::DoFill(image, 0.75f, 1);
    TweenHelper::DoAnchorPos(rect, Vector2(10, 20), 1);
    TweenHelper::DoSize(rect, Vector2(300, 40), 1);
    StepOneSecond();
    EXPECT_EQ(image->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(shadow->effectColor(), Color(1, 1, 1, 0.25f));
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(rect->sizeDelta(), Vector2(300, 40));
    // Given an image, DoSize resizes the RectTransform of the same object. It starts only after
    // the earlier size tween is over, so the two never compete.
    TweenHelper::DoSize(image, Vector2(50, 60), 1);
    StepOneSecond();
    EXPECT_EQ(rect->sizeDelta(), Vector2(50, 60));
}

TEST_F(TweenHelperTest, UsesTheDefaultEaseAndDiesWithItsTarget) {
    auto* group = panel->GetComponent<Engine::UI::CanvasGroup>();
    group->SetAlpha(0);
    Engine::Tween tween = TweenHelper::DoFade(group, 1, 1);
    Step(31); // half-way through the tween's time
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would be near 0.5. The
    // tolerance covers the odd frame: at 31/60 the ease gives about 0.766.
    EXPECT_NEAR(group->alpha(), Engine::EaseEvaluate(Engine::Ease::OutQuad, 0.5f), 0.02f);
    Engine::Destroy(panel);
    // Destruction is deferred to the end of the frame, so the tween needs a further frame to
    // notice that its target is gone.
    Step(2);
    EXPECT_FALSE(tween.IsActive());
    // A null target gives an inactive tween instead of failing. The cast is needed to choose among
    // the DoFade overloads.
    EXPECT_FALSE(TweenHelper::DoFade(static_cast<Engine::UI::CanvasGroup*>(nullptr), 1, 1).IsActive());
}
