/*
 * Checks the texture blur by its pixels and a panel of widgets by its texts and colours, all drawn
 * by a real device. The two blur tests need no scene: they make a texture in memory, run steps on
 * it and read the result back, one looking at the shape of the softened edge and the other
 * comparing with the same filter worked out on the CPU. The panel test builds and loads a scene,
 * attaches the slider components to its nodes afterwards, and then examines a captured frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/math/Color32.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UIDriver.h"
#include "engine/testing/WindowFixture.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UITheme.h"
#include "ui/blur/TextureBlur.h"
#include "ui/components/AutoTitle.h"
#include "ui/components/OrvOutline.h"
#include "ui/components/SliderExtended.h"
#include "ui/components/SliderParamB.h"
#include "ui/components/TextBestFit.h"

using namespace ORVANE::GameUI::Global::Components;
using Engine::Color32;
using Engine::GameObject;
using Engine::Testing::UIDriver;
using Engine::UI::UINode;

namespace {

// Widgets and the blur drawn through the OpenGL device of a hidden window (under Xvfb).
class WidgetsWindowTest : public Engine::Testing::WindowFixture {
protected:
    // Nothing after the base set-up uses the host, so unlike a fixture that loads a scene this one
    // needs no check for a skip.
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        WindowFixture::SetUp();
    }

    // A picture white on its left half and black on its right.
    static std::shared_ptr<Engine::Texture2D> SharpEdge() {
        // Every byte starts at 255, so the loops only have to clear red, green and blue on the
        // right half and alpha stays opaque.
        std::vector<std::uint8_t> rgba(64 * 16 * 4, 255);
        for (int y = 0; y < 16; ++y) {
            for (int x = 32; x < 64; ++x) {
                for (int c = 0; c < 3; ++c) {
                    // Rows are 64 texels of 4 bytes: x 32 in row 1 starts at (64 + 32) * 4 = 384.
                    rgba[static_cast<std::size_t>((y * 64 + x) * 4 + c)] = 0;
                }
            }
        }
        auto texture = std::make_shared<Engine::Texture2D>(64, 16, std::move(rgba));
        texture->SetName("Edge");
        return texture;
    }
    // Gives a node's place on the screen. The node must exist and be a UI node, since the cast
    // gives null for any other transform.
    Engine::Rect ScreenRect(const std::string& path) const {
        return Engine::UI::RectTransformUtility::ScreenRect(
            dynamic_cast<Engine::RectTransform*>(UIDriver::Find(path)->transform()));
    }
};

} // namespace

TEST_F(WidgetsWindowTest, FourHalfStepsSoftenASharpEdgeAndAStepIsTwoHalfSteps) {
    if (!host) {
        return;
    }
    const auto edge = SharpEdge();
    FrennikBlur::TextureBlur blurred(edge, 1, Engine::RenderTextureFormat::ARGBFloat);
    for (int i = 0; i < 4; ++i) {
        blurred.StepHalf(2);
    }
    // The result is fetched before Dispose and read after it, so it has to be a picture of its own
    // rather than a view of the blur's buffers.
    const auto result = blurred.RenderTextureImmediate();
    blurred.Dispose();
    // Across the edge the values fall through greys instead of jumping from white to black.
    std::vector<int> row;
    // Sixteen texels, eight on each side of the edge between x 31 and x 32. Row 8 is as good as
    // any other, since the picture does not change from row to row.
    for (int x = 24; x < 40; ++x) {
        row.push_back(PixelAt(*result, x, 8).r);
    }
    int greys = 0;
    // Starts at 1 because each value is compared with its left neighbour. Equal neighbours are
    // allowed, as the flat parts on both sides stay flat.
    for (size_t i = 1; i < row.size(); ++i) {
        EXPECT_LE(row[i], row[i - 1]) << "x " << 24 + i;
        greys += row[i] > 10 && row[i] < 245 ? 1 : 0;
    }
    // An edge left untouched has only 255 and 0 and would count no greys at all.
    EXPECT_GE(greys, 3);
    // Both points lie 29 texels from the edge, far beyond the reach of these steps, so white and
    // black must have survived there.
    EXPECT_GT(PixelAt(*result, 2, 8).r, 245);
    EXPECT_LT(PixelAt(*result, 61, 8).r, 10);

    FrennikBlur::TextureBlur whole(edge, 1, Engine::RenderTextureFormat::ARGBFloat);
    whole.Step(2);
    FrennikBlur::TextureBlur halves(edge, 1, Engine::RenderTextureFormat::ARGBFloat);
    halves.StepHalf(2);
    halves.StepHalf(2);
    // Compared byte for byte, without a tolerance. The next line is needed with it: if no step did
    // anything, the two would be equal as well.
    EXPECT_EQ(whole.Texture()->pixels(), halves.Texture()->pixels());
    EXPECT_NE(whole.Texture()->pixels(), edge->pixels());
}

// The shader sums its nine taps in fewer bilinear taps where they share texels: whatever the size (pairs of texels
// up to 8 texels each side, the taps as they are past that), a step gives what the nine taps give, to a unit of
// rounding.
TEST_F(WidgetsWindowTest, AStepIsTheNineTapKernelAtEverySize) {
    if (!host) {
        return;
    }
    // Small and not square, so mixing up the directions shows, and the wider sizes run over the
    // borders: at size 14 the outer taps are 14 texels away, more than the whole height.
    constexpr int kWidth = 40;
    constexpr int kHeight = 12;
    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
    // A fixed seed gives the same noise in each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the top byte is taken because the low bits of such a
    // generator repeat quickly.
    std::uint32_t seed = 12345;
    for (auto& value : rgba) {
        seed = seed * 1664525u + 1013904223u;
        value = static_cast<std::uint8_t>(seed >> 24);
    }
    const auto noise = std::make_shared<Engine::Texture2D>(kWidth, kHeight, rgba);
    noise->SetName("Noise");
    // The middle weight counts once and the others twice: 0.227027 + 2 * 0.3864862 is 1 to within
    // a millionth, so a flat area keeps its brightness.
    const double kWeights[5] = {0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216};
    // One pass along (dx, dy): nine bilinear taps size / 4 texels apart, the edge texels repeated beyond the edges.
    auto pass = [&](const std::vector<double>& in, int dx, int dy, int size) {
        auto at = [&](int x, int y, int c) {
            x = std::clamp(x, 0, kWidth - 1);
            y = std::clamp(y, 0, kHeight - 1);
            return in[static_cast<std::size_t>((y * kWidth + x) * 4 + c)];
        };
        // Written to a separate buffer, because neighbouring texels still need the unblurred
        // input.
        std::vector<double> out(in.size());
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Alpha goes through the same sum as the colours and is compared too, so a blur
                // that weighted colours by alpha would fail.
                for (int c = 0; c < 4; ++c) {
                    double sum = 0;
                    for (int i = -4; i <= 4; ++i) {
                        const double p = i * size / 4.0;
                        // Rounds down rather than towards zero, which matters left of the centre.
                        // For size 3 and i = -3, p is -2.25, n is -3 and f is 0.75, so the tap
                        // takes a quarter of the texel at -3 and three quarters of the one at -2.
                        const int n = static_cast<int>(std::floor(p));
                        const double f = p - n;
                        sum += kWeights[std::abs(i)] * ((1 - f) * at(x + dx * n, y + dy * n, c) +
                                                        f * at(x + dx * (n + 1), y + dy * (n + 1), c));
                    }
                    out[static_cast<std::size_t>((y * kWidth + x) * 4 + c)] = sum;
                }
            }
        }
        return out;
    };
    // Kept as doubles through both passes and rounded only in the comparison; the blur is likewise
    // asked for a float format, so neither side rounds to bytes between passes.
    std::vector<double> source(rgba.begin(), rgba.end());
    // At size 0 all nine taps fall on one texel and the picture must come back unchanged. Sizes
    // that are not multiples of 4 put taps between texels, and 8 and 9 reach 8 and 9 texels, one
    // on each side of the shader's change of method.
    for (int size : {0, 1, 2, 3, 5, 8, 9, 14}) {
        // A new blur for each size, since steps add up on the same object.
        FrennikBlur::TextureBlur blur(noise, 1, Engine::RenderTextureFormat::ARGBFloat);
        blur.Step(size);
        const auto result = blur.RenderTextureImmediate();
        blur.Dispose();
        // The filter is separable: a pass along x followed by one along y stands for the full
        // square of taps.
        const std::vector<double> expected = pass(pass(source, 1, 0, size), 0, 1, size);
        int worst = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            worst = std::max(
                worst, std::abs(static_cast<int>(result->pixels()[i]) - static_cast<int>(std::lround(expected[i]))));
        }
        // The worst difference over all texels and channels is reported once per size, which keeps
        // a failure to one line.
        EXPECT_LE(worst, 1) << "size " << size;
    }
}

TEST_F(WidgetsWindowTest, APanelOfWidgetsWithAnOutlinedTitle) {
    if (!host) {
        return;
    }
    const Engine::UI::UITheme& theme = Engine::UI::UITheme::Default();
    Engine::SceneManager::Register("Widgets", [&theme] {
        UINode::Canvas("Canvas")
            .Add(UINode::Image("Background").Stretch().Color(theme.background))
            .Add(
                UINode::Panel("Panel")
                    .Size({1200, 768})
                    .Add(UINode::Label(
                             "Title",
                             {.text = "", .fontSize = theme.title, .alignment = Engine::UI::TextAnchor::MiddleCenter})
                             .Top(120, 48)
                             .Attach<AutoTitle>([](AutoTitle* title) {
                                 // The label's own text is empty, so the letters counted in the
                                 // title's box at the end depend on this component.
                                 title->title = "SETTINGS";
                                 title->size = 24;
                             })
                             .Attach<OrvOutline>([&theme](OrvOutline* outline) {
                                 outline->outlineColor = theme.cyan;
                                 outline->outlineWidth = 3;
                             }))
                    .Add(
                        UINode::Label("VolumeLabel", "Music volume", theme.label).Size({360, 72}).Position({-336, 144}))
                    .Add(UINode::Slider("Volume").Size({480, 48}).Position({96, 144}))
                    .Add(UINode::Label("VolumeValue", "", theme.label).Size({144, 72}).Position({456, 144}))
                    .Add(UINode::Label("RateLabel", "Frame rate", theme.label).Size({360, 72}).Position({-336, 24}))
                    .Add(UINode::Slider("Rate").Size({480, 48}).Position({96, 24}))
                    .Add(UINode::Label("RateValue", "", theme.label).Size({144, 72}).Position({456, 24}))
                    .Add(UINode("About",
                                [](GameObject* object, const std::optional<Engine::Color>&) {
                                    // This node makes its own component instead of using a
                                    // ready-made kind. It returns the transform so that the size
                                    // and position chained below have something to act on, and it
                                    // sets the colour itself, as the colour passed in is ignored.
                                    auto* fit = object->AddComponent<TextBestFit>();
                                    fit->SetText("Notes fall along luminous tracks; touch them as they cross the "
                                                 "judge line. This paragraph shrinks until it fits its box.");
                                    fit->SetResizeTextForBestFit(true);
                                    fit->SetResizeTextMinSize(20);
                                    fit->SetResizeTextMaxSize(60);
                                    fit->SetColor(Engine::UI::UITheme::Default().secondaryText);
                                    return object->transform();
                                })
                             .Size({1008, 192})
                             .Position({0, -216})))
            .Build(nullptr);
    });
    Engine::SceneManager::LoadScene("Widgets");
    host->Step();
    GameObject* panel = UIDriver::Find("Canvas/Panel");
    // The sliders, set up as a settings page does.
    GameObject* volumeObject = GameObject::Create("VolumeSetting", panel->transform());
    // Inactive until the target, number text and mode are assigned, so the component is not active
    // with half its fields empty.
    volumeObject->SetActive(false);
    auto* volume = volumeObject->AddComponent<SliderExtended>();
    volume->target = UIDriver::Find("Canvas/Panel/Volume")->GetComponent<Engine::UI::Slider>();
    volume->numberText = UIDriver::Find("Canvas/Panel/VolumeValue")->GetComponent<Engine::UI::Text>();
    volume->sliderMode = SliderExtended::SliderMode::Percent;
    volumeObject->SetActive(true);
    // Set after activation; in Percent mode 0.8 has to appear as 80%.
    volume->SetCurrentValue(0.8f);
    GameObject* rateObject = GameObject::Create("RateSetting", panel->transform());
    auto* rate = rateObject->AddComponent<SliderParamB>();
    rate->target = UIDriver::Find("Canvas/Panel/Rate")->GetComponent<Engine::UI::Slider>();
    rate->numberText = UIDriver::Find("Canvas/Panel/RateValue")->GetComponent<Engine::UI::Text>();
    for (int i = 0; i < 4; ++i) {
        // One mark for each of the four positions of the slider. They are bare transforms under
        // the setting object, added before a value is chosen.
        GameObject* mark = GameObject::Create("Mark" + std::to_string(i), rateObject->transform());
        rate->paramsList.push_back(mark->AddComponent<Engine::RectTransform>());
    }
    // The value is a position in the list rather than a frame rate; position 1 is expected to read
    // 60 FPS.
    rate->SetCurrentValue(1);
    host->Step(2);

    const std::filesystem::path file = ScreenshotFile("ui_widgets.png");
    UIDriver driver([this] { host->Step(); });
    EXPECT_TRUE(driver.Screenshot(file.string()));
    std::cout << "Widgets screenshot: " << file.string() << "\n";
    const auto frame = host->CaptureLastFrame();
    ASSERT_NE(frame, nullptr);

    EXPECT_EQ(UIDriver::Find("Canvas/Panel/VolumeValue")->GetComponent<Engine::UI::Text>()->text(), "80%");
    EXPECT_EQ(UIDriver::Find("Canvas/Panel/RateValue")->GetComponent<Engine::UI::Text>()->text(), "60 FPS");
    // The title's glyphs are ringed with the outline colour: cyan pixels (blue and green high, red low) in its box.
    const Engine::Rect title = ScreenRect("Canvas/Panel/Title");
    int cyan = 0;
    int white = 0;
    // The box goes to PixelAt as it is, so both must count rows from the same side of the frame.
    for (int y = static_cast<int>(title.yMin()); y < static_cast<int>(title.yMax()); ++y) {
        for (int x = static_cast<int>(title.xMin()); x < static_cast<int>(title.xMax()); ++x) {
            const Color32 c = PixelAt(*frame, x, y);
            cyan += c.r < 140 && c.g > 170 && c.b > 200 ? 1 : 0;
            // No pixel can count twice, as cyan needs red below 140 and white needs it above 220.
            // The white count shows that the letters are still visible inside their outline.
            white += c.r > 220 && c.g > 220 && c.b > 220 ? 1 : 0;
        }
    }
    EXPECT_GT(cyan, 300);
    EXPECT_GT(white, 300);
}
