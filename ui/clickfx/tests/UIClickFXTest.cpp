/*
 * Tests the click effects at two levels. One fixture builds the persistent UI, queues input events
 * and collects the effects that are playing under the manager's rectangle. The other builds a
 * single effect with a chosen sheet length and duration and records its frame index step by step.
 * Queued input takes effect in the next step, so the input tests queue first, then step, then
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UINode.h"
#include "services/global/SceneDatabase.h"
#include "services/global/testing/GameFixture.h"
#include "ui/clickfx/UIClickFXControl.h"
#include "ui/clickfx/UIClickFXManager.h"

using namespace ORVANE::GameUI::Global::ClickFX;
using Engine::GameObject;
using Engine::Input;
using Engine::InputEvent;
using Engine::Vector2;
using Engine::UI::UINode;

namespace {

// Reads the index from the effect's material, so the tests check what the shader is given and not
// a value worked out from the time. A stopped effect reads -1.
int FrameOf(const UIClickFXControl& effect) {
    return effect.targetImage->material()->GetInt(UIClickFXControl::ShaderIDFrameIndex());
}

class UIClickFXTest : public ORVANE::Global::Testing::GameFixture {
protected:
    void SetUp() override {
        BuildPersistentRoot();
        manager = UIClickFXManager::Instance();
        // A fatal failure here keeps the test body from running, which uses the pointer without
        // checking it.
        ASSERT_NE(manager, nullptr);
    }
    void LoadMenu(const std::string& name = "Menu") {
        LoadScene(name, [] { UINode::Canvas("Canvas").Build(nullptr); });
    }
    // A finger goes down in the next frame; the first finger of a gesture also presses the primary pointer, as the
    // platform does.
    static void FingerDown(long long finger, Vector2 at, bool first) {
        Input::Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, finger, at));
        if (first) {
            InputEvent mouse = InputEvent::Mouse(InputEvent::Type::MouseDown, 0, at);
            // Marks the press as coming from the finger, unlike the plain mouse event that the
            // mouse case below queues.
            mouse.fromTouch = true;
            Input::Queue(mouse);
        }
    }
    static void CancelAll() {
        InputEvent cancel;
        cancel.type = InputEvent::Type::CancelAll;
        Input::Queue(cancel);
    }
    static void FingerUp(long long finger, Vector2 at, bool first) {
        Input::Queue(InputEvent::Pointer(InputEvent::Type::PointerUp, finger, at));
        if (first) {
            InputEvent mouse = InputEvent::Mouse(InputEvent::Type::MouseUp, 0, at);
            mouse.fromTouch = true;
            Input::Queue(mouse);
        }
    }
    // The result follows the order of the children, not the order of the touches. The position
    // test can take index 0 as the first touch because the ring hands out its children from the
    // first on.
    std::vector<UIClickFXControl*> Playing() const {
        std::vector<UIClickFXControl*> playing;
        Engine::Transform* parent = manager->clickFXTransform.get();
        for (int i = 0; i < parent->childCount(); ++i) {
            auto* effect = parent->GetChild(i)->gameObject()->GetComponent<UIClickFXControl>();
            if (effect != nullptr && effect->IsPlaying()) {
                playing.push_back(effect);
            }
        }
        return playing;
    }

    UIClickFXManager* manager = nullptr;
};

} // namespace

TEST_F(UIClickFXTest, TheRingOfTenIsOnTheTopCanvasAndOffByDefault) {
    EXPECT_EQ(manager->ClickFXPool->Count(), UIClickFXManager::kPoolLength);
    EXPECT_EQ(manager->clickFXTransform->childCount(), UIClickFXManager::kPoolLength);
    EXPECT_FALSE(UIClickFXManager::IsEnable()); // the settings keep it off in this edition
    LoadMenu();
    // The scene, the touch and the primary press would all allow an effect here, so only the
    // switch holds it back.
    FingerDown(1, {960, 540}, true);
    Step();
    EXPECT_TRUE(Playing().empty());
}

TEST_F(UIClickFXTest, FingersThatStartAGestureGetAnEffectEach) {
    LoadMenu();
    UIClickFXManager::SetIsEnable(true);
    struct Case {
        const char* what;
        std::function<void()> input;
        size_t effects;
    };
    const std::vector<Case> cases = {
        {"two fingers with the first touch",
         [] {
             // Both fingers begin in the same frame, so the one press of the first is enough for
             // two effects.
             FingerDown(1, {700, 540}, true);
             FingerDown(2, {1300, 540}, false);
         },
         2},
        {"the mouse, which is also touch 0",
         [] {
             Input::Queue(InputEvent::Mouse(InputEvent::Type::MouseDown, 0, {960, 540}));
         },
         1},
        {"eleven fingers: the oldest effect again",
         [] {
             // Finger i lands at x = 100 + 150 * i, so the last one is at 1600. Ten fingers use up
             // the ring and the eleventh takes an effect that is already playing, which leaves the
             // count at 10.
             for (int i = 0; i < 11; ++i) {
                 FingerDown(10 + i, {100.0f + 150.0f * static_cast<float>(i), 300}, i == 0);
             }
         },
         10},
    };
    for (const Case& c : cases) {
        c.input();
        Step();
        EXPECT_EQ(Playing().size(), c.effects) << c.what;
        // Lifts the fingers and runs longer than an effect lasts, so that the next case starts
        // with nothing playing and its count is its own.
        CancelAll();
        host.StepSeconds(0.5);
        EXPECT_TRUE(Playing().empty()) << c.what;
    }

    // A finger joining one already down presses no primary pointer.
    FingerDown(1, {700, 540}, true);
    Step();
    // Lets the first finger's effect run out while that finger stays down, so an effect seen after
    // the next step could only come from the second finger.
    host.StepSeconds(0.5);
    FingerDown(2, {1300, 540}, false);
    Step();
    EXPECT_TRUE(Playing().empty());
    CancelAll();
    Step();

    // Without the mouse as a finger, the mouse alone makes no touch and no effect.
    Engine::Config::Set("MouseAsTouch", "false");
    Input::Queue(InputEvent::Mouse(InputEvent::Type::MouseDown, 0, {960, 540}));
    Step();
    EXPECT_TRUE(Playing().empty());
}

TEST_F(UIClickFXTest, AnEffectSitsAtItsTouchAndAnimatesItsOwnMaterial) {
    LoadMenu();
    UIClickFXManager::SetIsEnable(true);
    FingerDown(1, {960 + 240, 540 - 120}, true);
    Step();
    FingerUp(1, {960 + 240, 540 - 120}, true);
    // The gap puts the first effect some frames ahead while it is still playing. The frame
    // comparison below needs both.
    host.StepSeconds(0.1);
    FingerDown(2, {960 - 480, 540}, true);
    Step();
    const std::vector<UIClickFXControl*> playing = Playing();
    ASSERT_EQ(playing.size(), 2u);
    // Screen pixels are reference units at 1920 x 1080; the rectangle's origin is the screen's centre.
    const Engine::Vector3 first = playing[0]->targetTransform->localPosition();
    const Engine::Vector3 second = playing[1]->targetTransform->localPosition();
    EXPECT_NEAR(first.x, 240.0f, 1e-3f);
    EXPECT_NEAR(first.y, -120.0f, 1e-3f);
    EXPECT_EQ(first.z, 0.0f);
    EXPECT_NEAR(second.x, -480.0f, 1e-3f);
    // With one shared material both effects would show the same frame index, and the older one
    // could not be ahead of the newer.
    EXPECT_NE(playing[0]->targetImage->material(), playing[1]->targetImage->material());
    EXPECT_GT(FrameOf(*playing[0]), FrameOf(*playing[1]));
    EXPECT_EQ(FrameOf(*playing[1]), 0);
    EXPECT_FALSE(playing[0]->targetImage->raycastTarget());
}

TEST_F(UIClickFXTest, NoEffectsInTheSplashOrTheGameScene) {
    UIClickFXManager::SetIsEnable(true);
    // Still in the splash scene.
    FingerDown(1, {960, 540}, true);
    Step();
    EXPECT_TRUE(Playing().empty());
    CancelAll();
    // The switch stays on from above, so the scene's name is all that stops the effect here.
    LoadMenu(ORVANE::Global::SceneDatabase::Gameplay.Name);
    FingerDown(1, {960, 540}, true);
    Step();
    EXPECT_TRUE(Playing().empty());
}

namespace {

class UIClickFXControlTest : public Engine::Testing::EngineFixture {
protected:
    // Puts the object together while it is inactive and switches it on last, so the component
    // wakes with its image, transform and timing already set. The scene owns the result.
    UIClickFXControl* Make(int frameLength, float duringTime) {
        UIClickFXControl* made = nullptr;
        LoadScene("Effect", [&] {
            GameObject* canvas = UINode::Canvas("Canvas").Add(UINode::RawImage("Effect", {})).Build(nullptr);
            GameObject* object = canvas->transform()->Find("Effect")->gameObject();
            object->SetActive(false);
            auto* image = object->GetComponent<Engine::UI::RawImage>();
            image->SetMaterial(Engine::Material::Create(Engine::Shader::Find("UI/ClickFX")));
            made = object->AddComponent<UIClickFXControl>();
            made->targetImage = image;
            made->targetTransform = dynamic_cast<Engine::RectTransform*>(object->transform());
            made->frameLength = frameLength;
            made->duringTime = duringTime;
            object->SetActive(true);
        });
        return made;
    }
    // The frame shown after each step from the play on, until it stops (-1).
    std::vector<int> Timeline(UIClickFXControl* effect) {
        std::vector<int> frames;
        effect->Play();
        frames.push_back(FrameOf(*effect));
        // The cap ends the loop for an effect that never stops, which turns a hang into a failed
        // comparison.
        while (effect->IsPlaying() && frames.size() < 1000) {
            Step();
            frames.push_back(FrameOf(*effect));
        }
        return frames;
    }
};

} // namespace

TEST_F(UIClickFXControlTest, EightFramesInFortyHundredthsOfASecond) {
    // Steps of 11 ms never land on a frame's start: frame n shows from n * 0.05 s.
    host.SetStep(0.011);
    // The 7 is the last frame's index, so the sheet has eight frames of 0.4 / 8 = 0.05 s each.
    UIClickFXControl* effect = Make(7, 0.4f);
    ASSERT_NE(effect->targetImage->material()->shader(), nullptr);
    const std::vector<int> frames = Timeline(effect);
    std::vector<int> expected;
    // Steps 0 to 36 fall within the duration (36 * 0.011 = 0.396), which makes 37 entries. Step 10
    // is at 0.11 s and expects frame 2; step 36 expects frame 7.
    for (int step = 0; step * 0.011 <= 0.4; ++step) {
        expected.push_back(static_cast<int>(std::floor(step * 0.011 / 0.05)));
    }
    expected.push_back(-1); // stopped after 0.4 s
    EXPECT_EQ(frames, expected);
    EXPECT_FALSE(effect->targetImage->enabled());
}

TEST_F(UIClickFXControlTest, TheEndInstantShowsTheLastFrame) {
    // Times in 64ths of a second are exact: at e = duringTime the formula gives one past the sheet.
    host.SetStep(1.0 / 64.0);
    // A duration of 0.25 s is 16 steps, so each of the eight frames lasts two steps. The 18
    // entries are the play itself, 16 steps up to the end instant and the step that stops it.
    UIClickFXControl* effect = Make(7, 0.25f);
    const std::vector<int> frames = Timeline(effect);
    // Fatal on a wrong length, because the lines below index up to 17.
    ASSERT_EQ(frames.size(), 18u);
    EXPECT_EQ(frames[15], 7);
    // Here 16 / 2 gives 8, which is held at the last index, 7.
    EXPECT_EQ(frames[16], 7); // e == duringTime
    EXPECT_EQ(frames[17], -1);
    // Play restarts a running effect.
    effect->Play();
    // Three steps lead to frame 1, so the 0 after the second play shows that the effect began
    // again.
    Step(3);
    effect->Play();
    EXPECT_EQ(FrameOf(*effect), 0);
    EXPECT_TRUE(effect->targetImage->enabled());
}
