/*
 * Exercises a two-state switch and a left/right selector by clicking them in small scenes built in
 * code, then reading back positions, colours and texts. Each test adds the component to an
 * inactive object, assigns its references and activates it only then, so the component never
 * becomes active half wired. Clicks go through the shared driver, Step advances the frames that
 * the tweens need, and listeners report what the components announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "ui/components/Selector2B.h"
#include "ui/components/Toggle2B.h"

using namespace ORVANE::GameUI::Global::Components;
using Engine::GameObject;
using Engine::Testing::UIDriver;
using Engine::UI::UINode;

namespace {

class TogglesTest : public Engine::Testing::EngineFixture {
protected:
    // The path must name an object of the loaded scene, because the result of the lookup is
    // dereferenced without a check.
    template <class T> static T* Get(const std::string& path) { return UIDriver::Find(path)->GetComponent<T>(); }

    // Builds the scene and returns the switch in its off state. The off and on values of every
    // property differ, so a check after a tween can tell which end was reached.
    Toggle2B* MakeToggle() {
        LoadScene("Toggle", [] {
            UINode::Canvas("Canvas")
                .Add(UINode::Toggle("Switch"))
                .Add(UINode::Label("Off", "Off").Position({-300, 0}))
                .Add(UINode::Label("On", "On").Position({300, 0}))
                .Add(UINode::Empty("OffWarning"))
                .Add(UINode::Empty("OnWarning"))
                .Build(nullptr);
        });
        GameObject* object = UIDriver::Find("Canvas/Switch");
        // Stays inactive until the last field is set; activating earlier would run the component
        // with references still empty.
        object->SetActive(false);
        auto* toggle = object->AddComponent<Toggle2B>();
        toggle->targetButton = object->GetComponent<Engine::UI::Button>();
        toggle->selectorImage = Get<Engine::UI::Image>("Canvas/Switch/Knob");
        toggle->disableX = -30;
        toggle->enableX = 30;
        toggle->disableColor = Engine::Color(0.5f, 0.5f, 0.5f, 1);
        toggle->enableColor = Engine::Color(0, 1, 1, 1);
        toggle->usingText = true;
        toggle->leftText = Get<Engine::UI::Text>("Canvas/Off");
        toggle->rightText = Get<Engine::UI::Text>("Canvas/On");
        toggle->disableTextColor = Engine::Color(0.4f, 0.4f, 0.4f, 1);
        toggle->enableTextColor = Engine::Color(1, 1, 1, 1);
        toggle->disableWarning = UIDriver::Find("Canvas/OffWarning")->GetComponent<Engine::RectTransform>();
        toggle->enableWarning = UIDriver::Find("Canvas/OnWarning")->GetComponent<Engine::RectTransform>();
        object->SetActive(true);
        return toggle;
    }

    UIDriver ui{host};
};

} // namespace

TEST_F(TogglesTest, AClickFlipsTheSwitchAndEveryStateTweensAndIsTold) {
    Toggle2B* toggle = MakeToggle();
    std::vector<bool> told;
    toggle->AddListener([&told](bool on) { told.push_back(on); });
    ASSERT_TRUE(ui.Click("Canvas/Switch"));
    EXPECT_TRUE(toggle->IsEnable());
    // At 60 frames a second 15 frames are 0.25 s.
    Step(15); // past the 0.2 s tweens
    auto* knob = toggle->selectorImage.get();
    EXPECT_FLOAT_EQ(knob->transform()->localPosition().x, 30.0f);
    // The red channel alone separates the states: the knob goes from 0.5 (off) to 0 (on), while a
    // label is 0.4 when dimmed and 1 when lit. Switching on dims the left label and lights the
    // right one.
    EXPECT_EQ(knob->color().r, 0.0f);
    EXPECT_EQ(toggle->leftText->color().r, 0.4f);
    EXPECT_EQ(toggle->rightText->color().r, 1.0f);
    EXPECT_FALSE(UIDriver::Find("Canvas/OffWarning")->activeSelf());
    EXPECT_TRUE(UIDriver::Find("Canvas/OnWarning")->activeSelf());

    // Writing the same value still tells the listeners (and tweens, here to where it is).
    toggle->SetIsEnable(true);
    // The first entry comes from the click, the second from writing true over true.
    EXPECT_EQ(told, (std::vector<bool>{true, true}));
    toggle->SetIsEnable(false);
    // Three frames are 0.05 s, a quarter of the tween, so the knob must be strictly between its
    // two ends.
    Step(3);
    const float between = knob->transform()->localPosition().x;
    EXPECT_GT(between, -30.0f);
    EXPECT_LT(between, 30.0f);
    Step(15);
    EXPECT_FLOAT_EQ(knob->transform()->localPosition().x, -30.0f);
    EXPECT_TRUE(UIDriver::Find("Canvas/OffWarning")->activeSelf());
    EXPECT_EQ(told.back(), false);
}

TEST_F(TogglesTest, SelectorButtonsRunTheirSidesListeners) {
    LoadScene("Selector", [] {
        UINode::Canvas("Canvas")
            .Add(UINode::Label("Choice", "Default"))
            .Add(UINode::Button("Left", "<").Position({-300, 0}))
            .Add(UINode::Button("Right", ">").Position({300, 0}))
            .Add(UINode::Empty("Selector"))
            .Build(nullptr);
    });
    // Holds the "Selector" object, not the canvas itself; the buttons and the text are its
    // siblings and are found by their own paths.
    GameObject* canvas = UIDriver::Find("Canvas/Selector");
    canvas->SetActive(false);
    auto* selector = canvas->AddComponent<Selector2B>();
    selector->targetText = Get<Engine::UI::Text>("Canvas/Choice");
    selector->leftButton = Get<Engine::UI::Button>("Canvas/Left");
    selector->rightButton = Get<Engine::UI::Button>("Canvas/Right");
    canvas->SetActive(true);
    // Without listeners a click does nothing.
    ASSERT_TRUE(ui.Click("Canvas/Right"));
    EXPECT_EQ(selector->TargetText()->text(), "Default");
    // The selector leaves the text alone and hands it to the listener with both buttons; the new
    // choice is written here.
    selector->AddRightListener([](Engine::UI::Text* text, Engine::UI::Button* left, Engine::UI::Button* right) {
        EXPECT_NE(left, right);
        text->SetText("Chime");
    });
    // The id is kept because it is what removes this listener later.
    const int id = selector->AddLeftListener(
        [](Engine::UI::Text* text, Engine::UI::Button*, Engine::UI::Button*) { text->SetText("Annular"); });
    ASSERT_TRUE(ui.Click("Canvas/Right"));
    EXPECT_EQ(selector->TargetText()->text(), "Chime");
    ASSERT_TRUE(ui.Click("Canvas/Left"));
    EXPECT_EQ(selector->TargetText()->text(), "Annular");
    // The text reads "Annular" at this point. The direct invoke turns it into "Chime", and a left
    // listener that was still registered would turn it back on the next click, so the final
    // "Chime" proves both the invoke and the removal.
    selector->RemoveLeftListener(id);
    selector->InvokeRightListener();
    ASSERT_TRUE(ui.Click("Canvas/Left"));
    EXPECT_EQ(selector->TargetText()->text(), "Chime");
}
