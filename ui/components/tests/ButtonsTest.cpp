/*
 * Drives the button components with simulated pointers and checks the effect of a click, not just
 * the fields. The first group covers the one-click-per-frame lock of ButtonExtended, the second
 * the two looks and the locks of ButtonOnOff, the third links with their warning popup and click
 * sounds. Each fixture builds a small scene, sets the component up before it wakes and then steps
 * frames by hand. Timing is part of the checks: a look changes over several frames, and the popup
 * is given time to open and close.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UINode.h"
#include "services/global/OrvPrefs.h"
#include "services/global/testing/GameFixture.h"
#include "ui/components/ButtonExtended.h"
#include "ui/components/ButtonOnOff.h"
#include "ui/components/ButtonSound.h"
#include "ui/components/ButtonURL.h"
#include "ui/managers/UISoundManager.h"

using namespace ORVANE::GameUI::Global::Components;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Testing::UIDriver;
using Engine::UI::PointerPhase;
using Engine::UI::UIInput;
using Engine::UI::UINode;

namespace {

// Adds T to the object with its fields set by `setup` before it wakes, as scene values are.
template <class T> T* AddSetUp(GameObject* object, const std::function<void(T&)>& setup) {
    const bool active = object->activeSelf();
    // While the object is inactive the new component does not wake, so setup can still fill its
    // fields. Putting back the saved flag, and not simply true, keeps an object that was inactive
    // asleep.
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    setup(*component);
    object->SetActive(active);
    return component;
}

// Given to UINode::Button as the maker of its component, so the node carries a ButtonExtended
// where the rest of the code sees a plain Button.
Engine::UI::Button* Extended(GameObject* object) {
    return object->AddComponent<ButtonExtended>();
}

UINode ExtendedButton(const std::string& name, std::function<void()> onClick, Vector2 position) {
    return UINode::Button(name, {.caption = name, .onClick = std::move(onClick), .component = Extended})
        .Position(position);
}

class ButtonExtendedTest : public Engine::Testing::EngineFixture {
protected:
    // A and B stand apart so that two fingers can hit them separately. C sits under a CanvasGroup,
    // which lets a test switch it off through its parent while C itself stays interactable.
    void Build(const std::string& scene) {
        LoadScene(scene, [this] {
            UINode::Canvas("Canvas")
                .Add(ExtendedButton("A", Record("A"), {-300, 0}), ExtendedButton("B", Record("B"), {300, 0}),
                     UINode::Empty("Group")
                         .Position({0, -300})
                         .Size({600, 200})
                         .Attach<Engine::UI::CanvasGroup>()
                         .Add(ExtendedButton("C", Record("C"), {0, 0})))
                .Build(nullptr);
        });
    }
    // The name is captured by value, because the handler runs long after this call has returned.
    // The order of entries in clicks is the order in which handlers ran.
    std::function<void()> Record(const std::string& what) {
        return [this, what] { clicks.push_back(what); };
    }
    // Fingers go down on the objects in one frame, in this order, and up in the next.
    void ClickTogether(const std::vector<std::string>& paths) {
        // The index serves as the finger id, so both loops must walk the paths in the same order
        // for each finger to be lifted where it went down. No Step may come between the
        // injections, or the clicks would fall into different frames.
        for (size_t i = 0; i < paths.size(); ++i) {
            UIInput::InjectPointer({static_cast<int>(i), ui.ScreenCenter(paths[i]), PointerPhase::Began});
        }
        Step();
        for (size_t i = 0; i < paths.size(); ++i) {
            UIInput::InjectPointer({static_cast<int>(i), ui.ScreenCenter(paths[i]), PointerPhase::Ended});
        }
        Step();
    }

    // The host belongs to the base fixture, which is constructed before this member and can
    // therefore be handed to it here.
    UIDriver ui{host};
    std::vector<std::string> clicks;
};

} // namespace

TEST_F(ButtonExtendedTest, OnlyTheFirstClickOfAFrameGoesThroughAndTheNextFramePassesAgain) {
    Build("Buttons");
    ClickTogether({"Canvas/A", "Canvas/B"});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    // The lock outlives the handler: it holds until the next frame begins, and the Step below is
    // what ends it.
    EXPECT_TRUE(ButtonExtended::IsFrameLocking()); // still the frame of the click
    Step();
    EXPECT_FALSE(ButtonExtended::IsFrameLocking());
    // The order is turned round, so B gets through this time. This shows that the first click wins
    // and not a certain button or position.
    ClickTogether({"Canvas/B", "Canvas/A"});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
    // One at a time, each passes.
    ASSERT_TRUE(ui.Click("Canvas/A"));
    ASSERT_TRUE(ui.Click("Canvas/A"));
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(ButtonExtendedTest, AButtonThatCannotActTakesNoLock) {
    Build("Buttons");
    // A is off by itself and C through its group. Both are pressed before B, so if either had
    // taken the lock, B's click would have been swallowed.
    UIDriver::Find("Canvas/A")->GetComponent<ButtonExtended>()->SetInteractable(false);
    UIDriver::Find("Canvas/Group")->GetComponent<Engine::UI::CanvasGroup>()->SetInteractable(false);
    ClickTogether({"Canvas/A", "Canvas/Group/C", "Canvas/B"});
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    // A disabled component gets no click either.
    UIDriver::Find("Canvas/B")->GetComponent<ButtonExtended>()->SetEnabled(false);
    // Click reports true although no handler runs, so its result only shows that the object could
    // be pressed. The unchanged list is what proves that the click had no effect.
    ASSERT_TRUE(ui.Click("Canvas/B"));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    EXPECT_FALSE(ButtonExtended::IsFrameLocking());
}

TEST_F(ButtonExtendedTest, TheLockLapsesAfterAClickThatChangesTheScene) {
    // Registered before the first scene is loaded, since the click handler asks for "Next" by
    // name.
    Engine::SceneManager::Register("Next", [this] {
        UINode::Canvas("Canvas").Add(ExtendedButton("Go", Record("Go"), {0, 0})).Build(nullptr);
    });
    LoadScene("First", [this] {
        UINode::Canvas("Canvas")
            .Add(ExtendedButton("Leave",
                                [this] {
                                    clicks.push_back("Leave");
                                    Engine::SceneManager::LoadScene("Next");
                                },
                                {0, 0}))
            .Build(nullptr);
    });
    ASSERT_TRUE(ui.Click("Canvas/Leave"));
    // Runs a frame after the click so that the new scene is in place. The button that took the
    // lock belonged to the old scene, so the lock must end without its help.
    Step();
    ASSERT_TRUE(ui.Exists("Canvas/Go"));
    EXPECT_FALSE(ButtonExtended::IsFrameLocking());
    ASSERT_TRUE(ui.Click("Canvas/Go"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Leave", "Go"}));
}

namespace {

const Color kOnColor{0.31f, 0.89f, 1.0f, 1.0f};
const Color kOffColor{0.62f, 0.69f, 0.8f, 1.0f};

class ButtonOnOffTest : public Engine::Testing::EngineFixture {
protected:
    // A switch whose own image grows when on, with a label that changes colour and text; the label waits
    // `labelWait` seconds before it changes.
    ButtonOnOff* Make(bool isOn, float labelWait = 0.0f) {
        LoadScene("Switch", [] { UINode::Canvas("Canvas").Add(UINode::Button("Switch", "")).Build(nullptr); });
        GameObject* object = UIDriver::Find("Canvas/Switch");
        auto* image = object->GetComponent<Engine::UI::Image>();
        auto* label = object->GetComponentInChildren<Engine::UI::Text>();
        // Builds the list for one look: entry 0 is the image and entry 1 the label. Icon and Label
        // below rely on these positions. The lambda captures by reference, which is fine because
        // it is called only before Make returns.
        auto look = [&](bool on) {
            std::vector<ButtonOnOff::ButtonStateData> states(2);
            states[0].graphic = image;
            states[0].color = on ? kOnColor : kOffColor;
            states[0].usingScale = true;
            states[0].scale = on ? Vector2{1.25f, 1.25f} : Vector2{1.0f, 1.0f};
            states[0].changeTime = 0.2f;
            states[1].componentType = ButtonOnOff::ButtonStateData::Type::Text;
            states[1].text = label;
            states[1].textStr = on ? "ON" : "OFF";
            states[1].color = on ? Color::white() : kOffColor;
            states[1].changeTime = 0.2f;
            states[1].waitTime = labelWait;
            return states;
        };
        return AddSetUp<ButtonOnOff>(object, [&](ButtonOnOff& b) {
            b.targetButton = object->GetComponent<Engine::UI::Button>();
            b.stateOn = look(true);
            b.stateOff = look(false);
            b.isOn = isOn;
        });
    }
    // Reading from stateOn serves both looks, as the on and off lists point at the same image and
    // label.
    Engine::UI::Graphic* Icon(ButtonOnOff* b) const { return b->stateOn[0].graphic.get(); }
    Engine::UI::Text* Label(ButtonOnOff* b) const { return b->stateOn[1].text.get(); }

    UIDriver ui{host};
};

} // namespace

TEST_F(ButtonOnOffTest, CreationShowsTheStateAndAClickSwitchesWithTheLook) {
    ButtonOnOff* b = Make(false);
    // Two frames are about 0.03 s, far less than the changeTime of 0.2 s, so the look at creation
    // is put on without the gradual change.
    Step(2);
    EXPECT_EQ(Icon(b)->color(), kOffColor);
    EXPECT_EQ(Label(b)->text(), "OFF");
    ASSERT_TRUE(ui.Click("Canvas/Switch"));
    EXPECT_TRUE(b->isOn);
    // The text switches with the click, as the label has no wait here, while colour and scale
    // still have their 0.2 s to run.
    EXPECT_EQ(Label(b)->text(), "ON");
    // About 0.05 s into the 0.2 s change, so the scale must lie strictly between 1 and 1.25. A
    // jump to the end would fail here.
    Step(3);
    const Engine::Vector3 between = Icon(b)->transform()->localScale();
    EXPECT_GT(between.x, 1.0f);
    EXPECT_LT(between.x, 1.25f);
    host.StepSeconds(0.25);
    EXPECT_EQ(Icon(b)->color(), kOnColor);
    // x and y scale, z stays 1 (a zero would leave the button's matrix singular).
    EXPECT_EQ(Icon(b)->transform()->localScale(), (Engine::Vector3{1.25f, 1.25f, 1.0f}));
    ASSERT_TRUE(ui.Click("Canvas/Switch"));
    EXPECT_FALSE(b->isOn);
}

TEST_F(ButtonOnOffTest, LockedStatesIgnoreClicksButNotCode) {
    ButtonOnOff* b = Make(true);
    // The lock belongs to one state: lockingOn keeps a switch that is on from being clicked off,
    // and lockingOff does the reverse. StateOn and StateOff, called from code, pass both.
    b->lockingOn = true;
    ASSERT_TRUE(ui.Click("Canvas/Switch"));
    EXPECT_TRUE(b->isOn);
    b->StateOff();
    EXPECT_FALSE(b->isOn);
    b->lockingOff = true;
    ASSERT_TRUE(ui.Click("Canvas/Switch"));
    EXPECT_FALSE(b->isOn);
    b->StateOn();
    EXPECT_TRUE(b->isOn);
}

TEST_F(ButtonOnOffTest, StateOnOfZeroChangesAtOnceAfterEachEntrysWait) {
    ButtonOnOff* b = Make(false, 0.5f);
    // Outlasts the label's 0.5 s wait and 0.2 s change, so nothing from creation is still running
    // when StateOn is called.
    host.StepSeconds(1.0);
    // The argument replaces the changeTime of the entries but not their waitTime, so the image is
    // done at once and the label still waits.
    b->StateOn(0.0f);
    Step(2); // the wait of 0 s, then the tween of 0 s
    EXPECT_EQ(Icon(b)->color(), kOnColor);
    EXPECT_EQ(Icon(b)->transform()->localScale(), (Engine::Vector3{1.25f, 1.25f, 1.0f}));
    EXPECT_EQ(Label(b)->text(), "OFF"); // the label waits its 0.5 s
    // Together with the two frames this is about 0.48 s, just short of the wait. The 0.1 s below
    // passes 0.5 s.
    host.StepSeconds(0.45);
    EXPECT_EQ(Label(b)->text(), "OFF");
    host.StepSeconds(0.1);
    EXPECT_EQ(Label(b)->text(), "ON");
    // The colour follows the text by a frame, because even a change of 0 s needs one to be
    // applied.
    Step();
    EXPECT_EQ(Label(b)->color(), Color::white());
}

TEST_F(ButtonOnOffTest, DebugLooksApplyAtOnceAndTheButtonStillTakesClicks) {
    ButtonOnOff* b = Make(false);
    Step(2);
    // No Step follows before the checks, so the preview must be written directly and not through
    // the timed change.
    b->DebugOn();
    EXPECT_EQ(Icon(b)->color(), kOnColor);
    EXPECT_EQ(Icon(b)->transform()->localScale(), (Engine::Vector3{1.25f, 1.25f, 1.0f}));
    EXPECT_EQ(Label(b)->text(), "ON");
    EXPECT_FALSE(b->isOn); // a preview: the state stays
    b->DebugOff();
    EXPECT_EQ(Label(b)->text(), "OFF");
    EXPECT_EQ(Icon(b)->transform()->localScale(), Engine::Vector3::one());
    // The scaled image is still found under the pointer.
    b->DebugOn();
    // The preview shows the on look while the state is still off, so this click turns the switch
    // on. Had the preview touched the state, the click would turn it off.
    EXPECT_TRUE(ui.Click("Canvas/Switch"));
    EXPECT_TRUE(b->isOn);
}

namespace {

class ButtonLinkTest : public ORVANE::Global::Testing::GameFixture {
protected:
    void SetUp() override {
        // Comes before the persistent root is built, as the popup text is compared in English.
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        BuildPersistentRoot();
        LoadScene("Links", [] { UINode::Canvas("Canvas").Add(UINode::Button("Link", "Site")).Build(nullptr); });
    }
    ButtonURL* MakeLink(const std::string& url, bool warning) {
        return AddSetUp<ButtonURL>(UIDriver::Find("Canvas/Link"), [&](ButtonURL& b) {
            b.isMultiply = true;
            b.targetURL = url;
            // A different address from the plain one, so opening the wrong link shows up in the
            // list of opened URLs.
            b.targetURLGlobal = "https://global.example.org/";
            b.usingPopupWarning = warning;
        });
    }

    UIDriver ui{host};
};

// Paths to the two buttons of the warning window: the left one declines, the right one opens the
// link. They follow the window's object tree and have to change with it.
constexpr const char* kLeft = "targetGroup/Window/doubleT/doubleBL";
constexpr const char* kRight = "targetGroup/Window/doubleT/doubleBR";

} // namespace

TEST_F(ButtonLinkTest, ALinkOpensTrimmedAndABlankOneIsLogged) {
    ButtonURL* link = MakeLink(" https://example.org/news\t", false);
    ASSERT_TRUE(ui.Click("Canvas/Link"));
    // Not the international edition: the plain link.
    EXPECT_EQ(Engine::Application::openedURLs(), std::vector<std::string>{"https://example.org/news"});
    // Changed on the live component, which shows that the address is read at each click and not
    // stored when the button wakes.
    link->targetURL = "  ";
    ASSERT_TRUE(ui.Click("Canvas/Link"));
    // Three spaces follow the colon: one from the message and two from the address, which is
    // logged as it was before trimming.
    EXPECT_TRUE(log.ContainsError("Website is invalid :   "));
    EXPECT_EQ(Engine::Application::openedURLs().size(), 1u);
}

TEST_F(ButtonLinkTest, TheWarningOpensTheLinkOnlyOnTheRightButton) {
    MakeLink("https://example.org/", true);
    ASSERT_TRUE(ui.Click("Canvas/Link"));
    // Gives the window time to open before its buttons are used. The longer wait after each answer
    // lets it close, so the second click on the link opens it afresh.
    host.StepSeconds(0.3);
    ASSERT_TRUE(ui.IsActive(kLeft));
    EXPECT_EQ(ui.ReadText("targetGroup/Window/scrollRect/Viewport/Content/body"),
              "You are about to leave the game and open a web page in your browser. Continue?");
    ASSERT_TRUE(ui.Click(kLeft));
    host.StepSeconds(0.5);
    // Declining is checked before the link is clicked again, since the list at the end could not
    // tell which answer opened the page.
    EXPECT_TRUE(Engine::Application::openedURLs().empty());
    ASSERT_TRUE(ui.Click("Canvas/Link"));
    host.StepSeconds(0.3);
    ASSERT_TRUE(ui.Click(kRight));
    host.StepSeconds(0.5);
    EXPECT_EQ(Engine::Application::openedURLs(), std::vector<std::string>{"https://example.org/"});
}

TEST_F(ButtonLinkTest, ASoundButtonPlaysItsKey) {
    std::vector<std::string> played;
    ORVANE::GameUI::Global::Managers::UISoundManager::SetListener(
        [&played](const std::string& key) { played.push_back(key); });
    // Added beside the Button already on the object, whose click it answers. The listener must
    // receive the key exactly as it is set here.
    AddSetUp<ButtonSound>(UIDriver::Find("Canvas/Link"), [](ButtonSound& b) { b.playSoundID = "UI_Click"; });
    ASSERT_TRUE(ui.Click("Canvas/Link"));
    EXPECT_EQ(played, std::vector<std::string>{"UI_Click"});
}
