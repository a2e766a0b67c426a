/*
 * Builds a small menu scene in code, attaches the currency bar, player bar and switch components
 * to its nodes, and checks the result by text and by pixel. The scene's node names tie the parts
 * together: Menu() creates them, and FillBars(), AddSwitch() and the test find them again by path.
 * Balances are set before the scene loads, the components are attached after it, and only then are
 * the click and the touch sent. The pixel checks all read one frame, captured once the switch has
 * changed and while the touch effect is still opening.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ScoreRecord.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Color32.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UIDriver.h"
#include "engine/testing/WindowFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UITheme.h"
#include "online/OrvNetwork.h"
#include "online/testing/RecordingNetwork.h"
#include "services/global/FirstScene.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/GlobalResultSave.h"
#include "services/global/OrvPrefs.h"
#include "services/global/SceneDatabase.h"
#include "ui/clickfx/UIClickFXManager.h"
#include "ui/components/ButtonExtended.h"
#include "ui/components/ButtonOnOff.h"
#include "ui/components/CurrencyBar.h"
#include "ui/components/PlayerBar.h"

using namespace ORVANE::GameUI::Global::Components;
using Engine::Color;
using Engine::Color32;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Testing::UIDriver;
using Engine::UI::UINode;
using Engine::UI::UITheme;
using ORVANE::GameUI::Global::ClickFX::UIClickFXManager;
using ORVANE::Global::GlobalNumericalSystem;
using ORVANE::Global::GlobalResultSave;

namespace {

// LOOK.md's currency colours.
const Color kPrism{1.0f, 211 / 255.0f, 107 / 255.0f, 1.0f};
// Channels run from 0 to 1, so the 8-bit values are divided by 255.0f; with integers 57 / 255
// would be 0.
const Color kFluidium{57 / 255.0f, 240 / 255.0f, 181 / 255.0f, 1.0f};

// A menu screen drawn through the OpenGL device (under Xvfb) with the shared UI above it: the currency and player
// bars at the top right, an on/off switch and a button, and a touch effect.
class MenuWidgetsWindowTest : public Engine::Testing::WindowFixture {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        WindowFixture::SetUp();
        // A skip in the base set-up does not leave this function, so it has to return before using
        // the host.
        if (IsSkipped()) {
            return;
        }
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        ORVANE::Global::FirstScene::Register();
        Engine::SceneManager::LoadScene(ORVANE::Global::SceneDatabase::Splash.Name);
        host->Step();
    }

    // The x offset is counted from the middle of the parent panel. In the 480 wide currency panel
    // the icons sit at -192 and 48, and each 144 wide label starts 48 further right: the first
    // covers -144 to 0, the second 96 to 240, which is the panel's right edge.
    static UINode Icon(const char* name, const Color& color, float x) {
        const UITheme& theme = UITheme::Default();
        return UINode::Image(name, UITheme::CircleSprite())
            .Color(color)
            .Size({theme.grid * 1.5f, theme.grid * 1.5f})
            .Position({x, 0});
    }
    // Only describes the tree; objects come into being when the caller runs Build. Renaming a node
    // here breaks the paths used by FillBars(), AddSwitch() and the test, whose look-ups are
    // mostly dereferenced without a check.
    static UINode Menu() {
        const UITheme& theme = UITheme::Default();
        // Used as both anchor and pivot, so a panel's position is the distance from the screen's
        // corner to the panel's own corner, and negative values move it inwards. The currency
        // panel's x subtracts the player panel's width of 720 and one grid unit as well, which
        // puts it just left of that panel.
        const Vector2 topRight{1.0f, 1.0f};
        return UINode::Canvas("Canvas")
            .Add(UINode::Image("Background").Stretch().Color(theme.background))
            .Add(UINode::Panel("Currency")
                     .Anchors(topRight)
                     .Pivot(topRight)
                     .Size({480, theme.touchTarget})
                     .Position({-theme.margin - 720 - theme.grid, -theme.margin})
                     .Add(Icon("PrismIcon", kPrism, -192),
                          UINode::Label("Prism", "", theme.body).Size({144, 72}).Position({-72, 0}),
                          Icon("FluidiumIcon", kFluidium, 48),
                          UINode::Label("Fluidium", "", theme.body).Size({144, 72}).Position({168, 0})))
            .Add(
                UINode::Panel("Player")
                    .Anchors(topRight)
                    .Pivot(topRight)
                    .Size({720, 168})
                    .Position({-theme.margin, -theme.margin})
                    .Add(
                        UINode::Image("Avatar").Size({120, 120}).Position({-276, 0}),
                        UINode::Label("Name", "", theme.body).Size({288, 48}).Position({-48, 36}),
                        UINode::Label("Rank", {.fontSize = theme.heading,
                                               .style = Engine::UI::FontStyle::Bold,
                                               .alignment = Engine::UI::TextAnchor::MiddleRight})
                            .Color(theme.cyan)
                            .Size({144, 72})
                            .Position({180, 36}),
                        UINode::Label("Delta", "", theme.caption).Color(theme.green).Size({96, 40}).Position({312, 36}),
                        UINode::Label("Level", "", theme.label)
                            .Color(theme.secondaryText)
                            .Size({288, 40})
                            .Position({-48, -24}),
                        UINode::Image("LevelTrack")
                            .Color(theme.raised)
                            .Size({432, theme.trackHeight})
                            .Position({96, -60}),
                        UINode::Image("LevelFill")
                            .Color(theme.violet)
                            .Size({432, theme.trackHeight})
                            .Position({96, -60})))
            .Add(
                UINode::Panel("Options")
                    .Size({960, 480})
                    .Add(
                        UINode::Label("EffectsLabel", "Touch effects", theme.body).Size({480, 72}).Position({-168, 96}),
                        UINode::Button("Effects", "OFF").Position({264, 96}),
                        UINode::Button("Start", {.caption = "Start",
                                                 .component = [](GameObject* object) -> Engine::UI::Button* {
                                                     // The node takes any Button, so returning the
                                                     // derived component makes this button a
                                                     // ButtonExtended while the node still sets its
                                                     // caption, colour and position.
                                                     return object->AddComponent<ButtonExtended>();
                                                 }})
                            .Color(theme.cyan)
                            .Position({264, -96})));
    }
    // Turns the plain Effects button into a switch. The object stays inactive while the component
    // is added and wired, so it becomes active again only when the target button and both looks
    // are in place.
    static ButtonOnOff* AddSwitch() {
        GameObject* object = UIDriver::Find("Canvas/Options/Effects");
        auto* caption = object->GetComponentInChildren<Engine::UI::Text>();
        object->SetActive(false);
        auto* button = object->AddComponent<ButtonOnOff>();
        button->targetButton = object->GetComponent<Engine::UI::Button>();
        const UITheme& theme = UITheme::Default();
        // Builds the two looks the switch moves between, on first and then off. Each has two
        // entries: entry 0 changes the button's image, entry 1 its caption.
        for (bool on : {true, false}) {
            std::vector<ButtonOnOff::ButtonStateData> look(2);
            look[0].graphic = object->GetComponent<Engine::UI::Image>();
            look[0].color = on ? theme.cyan : theme.raised;
            // Scaling is turned on for the off look too, with a factor of 1, so that switching off
            // takes back the 1.05 of the on look.
            look[0].usingScale = true;
            look[0].scale = on ? Vector2{1.05f, 1.05f} : Vector2{1.0f, 1.0f};
            // The change takes 0.2 s, so a test has to step past that before it reads the final
            // colour; the 20 steps after the click are about 0.33 s at sixty a second.
            look[0].changeTime = 0.2f;
            look[1].componentType = ButtonOnOff::ButtonStateData::Type::Text;
            look[1].text = caption;
            look[1].textStr = on ? "ON" : "OFF";
            look[1].color = on ? theme.background : theme.text;
            look[1].changeTime = 0.2f;
            (on ? button->stateOn : button->stateOff) = look;
        }
        object->SetActive(true);
        return button;
    }
    // Attaches both bars to the panels of the loaded scene, then records a play. Each panel is
    // inactive while its component's fields are filled, as in AddSwitch().
    static void FillBars() {
        GameObject* currency = UIDriver::Find("Canvas/Currency");
        currency->SetActive(false);
        auto* bar = currency->AddComponent<CurrencyBar>();
        bar->prismText = UIDriver::Find("Canvas/Currency/Prism")->GetComponent<Engine::UI::Text>();
        bar->fluidiumText = UIDriver::Find("Canvas/Currency/Fluidium")->GetComponent<Engine::UI::Text>();
        currency->SetActive(true);
        GameObject* player = UIDriver::Find("Canvas/Player");
        player->SetActive(false);
        auto* playerBar = player->AddComponent<PlayerBar>();
        using Part = PlayerBar::ComponentState;
        // The parts are bit flags joined with |, and each one named here has its text or image
        // assigned below.
        playerBar->state = Part::PlayerName | Part::Avatar | Part::MirrorRank | Part::MirrorRankDelta |
                           Part::MirrorLevelText | Part::MirrorLevelSlider;
        // The name has to be a child of the Player panel in Menu(), because the result of Find is
        // dereferenced at once.
        auto text = [](const char* name) {
            return UIDriver::Find(std::string("Canvas/Player/") + name)->GetComponent<Engine::UI::Text>();
        };
        playerBar->playerName = text("Name");
        playerBar->mirrorRank = text("Rank");
        playerBar->mirrorRankDelta = text("Delta");
        playerBar->mirrorLevelText = text("Level");
        playerBar->avatar = UIDriver::Find("Canvas/Player/Avatar")->GetComponent<Engine::UI::Image>();
        auto* fill = UIDriver::Find("Canvas/Player/LevelFill")->GetComponent<Engine::UI::Image>();
        // A filled image draws only a share of its width, from the side. The fill has the same
        // size and place as LevelTrack, so the track shows where the fill ends; 120 of 200
        // experience is 0.6, or about 259 of the 432 units.
        fill->SetType(Engine::UI::Image::Type::Filled);
        fill->SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
        playerBar->mirrorLevelSlider = fill;
        player->SetActive(true);
        // A play after the bar was filled: the result screen refreshes the rank.
        auto record = std::make_shared<ORVANE::Data::Records::ScoreRecord>(10);
        // Ten hits match the 10 the record was created with, so the play is complete and every
        // note is Precise.
        for (int i = 0; i < 10; ++i) {
            record->AddScoreRecord(ORVANE::Data::Records::ScoreRecord::HitAccuracy::Precise);
            record->ToCombo(false);
        }
        GlobalResultSave::CommitPerformance("Glasswake_8", record);
        GlobalResultSave::PushPerformance("Glasswake_8");
        // The test expects a rank of 1.40 and a change of +1.40, the whole rank as gain. That
        // needs the bar to have been made active before this play was committed.
        playerBar->RefreshMirrorRank();
    }
};

} // namespace

TEST_F(MenuWidgetsWindowTest, BarsASwitchAndATouchEffect) {
    if (!host) {
        return;
    }
    ORVANE::Network::Testing::RecordingNetwork network;
    // Replaced before any balance is set or scene loaded, so code below that asks for the current
    // network gets this one.
    ORVANE::Network::OrvNetwork::SetCurrentNetwork(&network);
    // Sets the balance to the limit itself, the largest value the label has to hold; the check
    // below expects it as 100000, without separators.
    GlobalNumericalSystem::SetCurrentPrism(GlobalNumericalSystem::PrismLimit());
    GlobalNumericalSystem::SetCurrentFluidium(2480);
    // Level 1 therefore starts at 220 - 120 = 100 and level 2 at 100 + 200 = 300.
    GlobalNumericalSystem::SetCurrentExp(220); // level 1, 120 of 200 on the way to level 2
    Engine::SceneManager::Register("Menu", [] { Menu().Build(nullptr); });
    Engine::SceneManager::LoadScene("Menu");
    host->Step();
    FillBars();
    ButtonOnOff* effects = AddSwitch();
    UIDriver driver([this] { host->Step(); });
    // The later checks need the switch to be on, so a failed click ends the test here.
    ASSERT_TRUE(driver.Click("Canvas/Options/Effects"));
    EXPECT_TRUE(effects->isOn);
    host->Step(20);

    // A finger starts a gesture on the empty field at the bottom left (the platform presses the primary pointer).
    UIClickFXManager::SetIsEnable(true);
    const Vector2 touch{480, 240};
    // One press is queued as two events at the same point: the touch pointer, then the primary
    // mouse button marked as coming from a touch. Both wait in the queue until the host steps.
    Engine::Input::Queue(Engine::InputEvent::Pointer(Engine::InputEvent::Type::PointerDown, 7, touch));
    Engine::InputEvent mouse = Engine::InputEvent::Mouse(Engine::InputEvent::Type::MouseDown, 0, touch);
    mouse.fromTouch = true;
    Engine::Input::Queue(mouse);
    host->Step(7); // about 0.1 s in: the ring is opening

    const std::filesystem::path file = ScreenshotFile("ui_menu_widgets.png");
    EXPECT_TRUE(driver.Screenshot(file.string()));
    std::cout << "Menu screenshot: " << file.string() << "\n";
    // Taken after the screenshot, because the driver can step the host; the frame may be a little
    // later than the 7 steps above.
    const auto frame = host->CaptureLastFrame();
    ASSERT_NE(frame, nullptr);

    auto text = [](const std::string& path) { return UIDriver::Find(path)->GetComponent<Engine::UI::Text>()->text(); };
    EXPECT_EQ(text("Canvas/Currency/Prism"), "100000");
    EXPECT_EQ(text("Canvas/Currency/Fluidium"), "2480");
    EXPECT_EQ(text("Canvas/Player/Name"), "Player");
    EXPECT_EQ(text("Canvas/Player/Rank"), "1.40");
    EXPECT_EQ(text("Canvas/Player/Delta"), "+1.40");
    EXPECT_EQ(text("Canvas/Player/Level"), "Mirror Level 1");
    EXPECT_EQ(text("Canvas/Options/Effects/Text"), "ON");

    // The switch's face turned cyan.
    const Vector2 face = driver.ScreenCenter("Canvas/Options/Effects") + Vector2{-120, 0};
    // Sampled 120 pixels left of the centre to stay clear of the caption, whose dark letters would
    // fail the brightness limits.
    const Color32 on = PixelAt(*frame, static_cast<int>(face.x), static_cast<int>(face.y));
    EXPECT_GT(on.b, 200);
    EXPECT_GT(on.g, 180);
    EXPECT_LT(on.r, 140);
    // The ring: bright cyan light around the touch, over the dark field.
    int lit = 0;
    // The square reaches 96 pixels each way, so it holds 192 x 192 = 36864 pixels, and 500 lit
    // ones are about 1.4 % of it. That leaves room for a thin ring.
    for (int y = static_cast<int>(touch.y) - 96; y < static_cast<int>(touch.y) + 96; ++y) {
        for (int x = static_cast<int>(touch.x) - 96; x < static_cast<int>(touch.x) + 96; ++x) {
            const Color32 c = PixelAt(*frame, x, y);
            lit += c.b > 120 && c.g > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 500);
    // At x 780, well outside the counted square, the background must still be dark. Without this a
    // frame that was bright all over would pass the count above.
    const Color32 field = PixelAt(*frame, static_cast<int>(touch.x) + 300, static_cast<int>(touch.y));
    EXPECT_LT(field.b, 40);
}
