/*
 * Types into a text field through the UI driver and through scripted engine input, and checks its
 * text, focus and callbacks. SetUp builds a canvas with the field and a button away from it; the
 * field's two callbacks append to `ended` and `changes`, so a test can tell how often each fired
 * and with what text. An edit starts with typing or a click and ends by EndEditing, a press
 * elsewhere, Escape or Return.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

class InputFieldTest : public UITest {
protected:
    void SetUp() override {
        Show(UINode::Canvas("Canvas").Add(
            UINode::Input("Name", {.placeholder = "Your name",
                                   .onEndEdit = [this](const std::string& text) { ended.push_back(text); }})
                .Position({0, 200}),
            UINode::Button("Elsewhere", "x").Position({0, -300})));
        // The field exists once Show has built the scene, so the lookup and the listener must come
        // after it.
        field = Get<InputField>("Canvas/Name");
        field->onValueChanged().AddListener([this](const std::string& text) { changes.push_back(text); });
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
    std::vector<std::string> changes;
};

TEST_F(InputFieldTest, TypingAndReturnEndsTheEditWithTheText) {
    ASSERT_TRUE(ui.Type("Canvas/Name", "Orvane 玩家"));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ui.ReadText("Canvas/Name/Text"), "Orvane 玩家");
    EXPECT_FALSE(ui.IsActive("Canvas/Name/Placeholder") && Get<Text>("Canvas/Name/Placeholder")->enabled());
    EXPECT_TRUE(ended.empty());
    ui.EndEditing();
    // The size is asserted, not just expected, so that a missing callback stops the test before
    // `ended[0]` is read.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Orvane 玩家");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changes.back(), "Orvane 玩家");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    ui.Type("Canvas/Name", "abc");
    ui.Click("Canvas/Elsewhere");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "abc");
}

TEST_F(InputFieldTest, EscapeRestoresTheTextOfTheEditStart) {
    // Typing appends to the text already there, and Escape goes back to "kept", which is also what
    // the end callback receives.
    field->SetText("kept");
    ui.Type("Canvas/Name", "more");
    EXPECT_EQ(field->text(), "keptmore");
    ui.PressKey(UIKey::Escape);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "kept");
}

TEST_F(InputFieldTest, EditingKeysAndTheCharacterLimit) {
    field->SetCharacterLimit(5);
    ui.Type("Canvas/Name", "abcdefg");
    EXPECT_EQ(field->text(), "abcde");
    ui.PressKey(UIKey::Backspace);
    EXPECT_EQ(field->text(), "abcd");
    ui.PressKey(UIKey::Home);
    // Home has put the caret before the "a", so Delete takes that one: "abcd" becomes "bcd".
    ui.PressKey(UIKey::Delete);
    EXPECT_EQ(field->text(), "bcd");
    // The newline is dropped and the character goes in at the caret, 0. The caret then stands at
    // 1: it counts characters, not the three UTF-8 bytes.
    UIInput::InjectText("\n字");
    Step();
    EXPECT_EQ(field->text(), "字bcd");
    EXPECT_EQ(field->caretPosition(), 1);
}

TEST_F(InputFieldTest, TextAndKeysOfTheEngineInputEditTheField) {
    ui.Click("Canvas/Name");
    EXPECT_TRUE(Input::textInputActive());
    InputScript script;
    script.Text(0, "héllo").KeyDown(1, KeyCode::Backspace).KeyUp(2, KeyCode::Backspace).KeyDown(3, KeyCode::Return);
    Input::Play(script);
    // Five steps cover the script's events at 0 to 3. Return ends the edit, which also turns the
    // engine's text input off.
    Step(5);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "héll");
    EXPECT_FALSE(Input::textInputActive());
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoText) {
    field->SetInteractable(false);
    ui.Type("Canvas/Name", "abc");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
}

} // namespace
} // namespace Engine::UI
