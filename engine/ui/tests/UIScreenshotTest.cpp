#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/math/Color32.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UIDriver.h"
#include "engine/testing/WindowFixture.h"
#include "engine/time/Clock.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UINode.h"
#include "engine/ui/Utf8.h"

#if defined(__SANITIZE_THREAD__)
// The GL driver (Mesa's software rasteriser) is not built for ThreadSanitizer: its worker threads synchronise in
// ways the tool cannot see, so what it reports from inside the driver is not about our code.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\nrace:libgallium\nrace:libLLVM\nrace:libGLX_mesa.so\nrace:libEGL_mesa.so\n"
           "called_from_lib:swrast_dri.so\n";
}
#endif

namespace Engine::UI {
namespace {

using Engine::Testing::UIDriver;

// Draws a settings-like panel through the OpenGL device (under Xvfb in CI) and checks the picture: glyphs of four
// scripts, a button, a slider and a scroll list whose rows are cut off at its viewport.
class UIScreenshotTest : public Testing::WindowFixture {
protected:
    // The pixel at (x, y) from the bottom left of the captured frame.
    Color32 At(int x, int y) const {
        size_t row = static_cast<size_t>(frame->height() - 1 - y);
        const auto* p = &frame->pixels()[(row * static_cast<size_t>(frame->width()) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Rect ScreenRect(const std::string& path) const {
        return RectTransformUtility::ScreenRect(dynamic_cast<RectTransform*>(UIDriver::Find(path)->transform()));
    }
    // Pixels of the area that pass the test.
    template <class Test> int Count(const Rect& area, Test test) const {
        int count = 0;
        for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y) {
            for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
                if (x >= 0 && y >= 0 && x < frame->width() && y < frame->height() && test(At(x, y))) {
                    ++count;
                }
            }
        }
        return count;
    }

    std::shared_ptr<Texture2D> frame;
};

bool IsInk(Color32 c) {
    return c.r > 170 && c.g > 170 && c.b > 170;
}
bool IsMagenta(Color32 c) {
    return c.r > 200 && c.g < 120 && c.b > 160;
}
bool IsCyan(Color32 c) {
    return c.r < 140 && c.g > 180 && c.b > 200;
}

TEST_F(UIScreenshotTest, PanelWithFourScriptsAButtonASliderAndAMaskedList) {
    if (!host) {
        return;
    }
    const UITheme& theme = UITheme::Default();
    const std::string lines[] = {"简体中文：节奏与光", "日本語：リズムと光", "한국어: 리듬과 빛",
                                 "Latin: Rhythm & Light"};
    UINode list = UINode::ScrollList("List").Anchors({1, 0.5f}).Pivot({1, 0.5f}).Position({-72, -40}).Size({520, 420});
    for (int i = 0; i < 8; ++i) {
        list.Add(
            UINode::Image("Row" + std::to_string(i), {.sprite = UITheme::RoundedSprite(), .border = UITheme::border()})
                .Color(theme.magenta)
                .Size({0, 96})
                .Add(UINode::Label("Caption", "第" + std::to_string(i + 1) + "行 Row " + std::to_string(i + 1),
                                   theme.label)
                         .Stretch(24, 0, 24, 0)));
    }
    UINode panel = UINode::Panel("Panel").Size({1560, 880});
    panel.Add(UINode::Label("Title", "设置 · 設定 · 설정 · Settings", theme.heading).Top(72, 48).Size({-144, 72}));
    for (int i = 0; i < 4; ++i) {
        panel.Add(UINode::Label("Line" + std::to_string(i), lines[i], theme.body)
                      .Anchors({0, 1})
                      .Pivot({0, 1})
                      .Position({72, -168.0f - 72.0f * static_cast<float>(i)})
                      .Size({760, 56}));
    }
    panel.Add(UINode::Button("Start", "开始 Start").Anchors({0, 0}).Pivot({0, 0}).Position({72, 200}).Size({360, 96}));
    panel.Add(
        UINode::Slider("Volume", {.value = 0.6f}).Anchors({0, 0}).Pivot({0, 0}).Position({72, 72}).Size({600, 96}));
    panel.Add(std::move(list));

    SceneManager::Register("Screenshot", [&] {
        UINode::Canvas("Canvas")
            .Add(UINode::Image("Background").Stretch().Color(theme.background), std::move(panel))
            .Build(nullptr);
    });
    SceneManager::LoadScene("Screenshot");
    host->Step(2);
    const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
    std::filesystem::path dir = root != nullptr ? root : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / "ui_screenshot.png";
    UIDriver driver([this] { host->Step(); });
    EXPECT_TRUE(driver.Screenshot(file.string()));
    std::cout << "UI screenshot: " << file.string() << "\n";
    frame = host->CaptureLastFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 1920);

    // Every script's characters come from the font (no replacement boxes) and leave ink where the text is.
    auto font = Font::Default();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(lines[i]);
        for (size_t pos = 0; pos < lines[i].size();) {
            char32_t c = Utf8::Next(lines[i], pos);
            EXPECT_TRUE(font->HasCharacter(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        }
        std::string path = "Canvas/Panel/Line" + std::to_string(i);
        Rect area = ScreenRect(path);
        int ink = Count(area, IsInk);
        EXPECT_GT(ink, 400);
        EXPECT_LT(ink, static_cast<int>(area.width * area.height) / 3);
    }
    // The button's caption and the slider's fill (60% of the track).
    EXPECT_GT(Count(ScreenRect("Canvas/Panel/Start"), IsInk), 200);
    Rect fill = ScreenRect("Canvas/Panel/Volume/Fill Area/Fill");
    EXPECT_GT(Count(fill, IsCyan), static_cast<int>(fill.width * fill.height * 0.6f));

    // Rows show inside the viewport and nowhere below it, though the content goes on for four more rows.
    Rect viewport = ScreenRect("Canvas/Panel/List/Viewport");
    EXPECT_GT(Count(viewport, IsMagenta), static_cast<int>(viewport.width * viewport.height * 0.4f));
    Rect below(viewport.xMin(), viewport.yMin() - 300.0f, viewport.width, 290.0f);
    EXPECT_EQ(Count(below, IsMagenta), 0);
    Rect row5 = ScreenRect("Canvas/Panel/List/Viewport/Content/Row5");
    EXPECT_LT(row5.yMax(), viewport.yMin());
}

} // namespace
} // namespace Engine::UI
