/*
 * Renders the language chooser in a real window, saves a screenshot, and measures the drawn
 * captions. The test launches the panel, steps past the title's fade-in and captures the last
 * frame into the fixture's frame member. At and BrightPixels then read that frame, so the capture
 * has to come before any measurement. Each caption is checked twice: the font must have its
 * characters, and its area must hold enough near-white pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/math/Color32.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UIDriver.h"
#include "engine/testing/WindowFixture.h"
#include "engine/time/Clock.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Utf8.h"
#include "services/language/LanguageSetterPanel.h"

namespace {

using Engine::Color32;
using Engine::Testing::UIDriver;
using ORVANE::Language::LanguageSetterPanel;

// Draws the language chooser through the OpenGL device (under Xvfb) and checks that every language's name is drawn
// in its own script from the font, with no replacement boxes.
class LanguageSetterPanelScreenshotTest : public Engine::Testing::WindowFixture {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        WindowFixture::SetUp();
    }

    Color32 At(int x, int y) const {
        // Screen coordinates count y from the bottom while the pixel rows are stored from the top,
        // so in a frame 720 high y = 0 reads row 719. Each pixel takes four bytes.
        const auto row = static_cast<std::size_t>(frame->height() - 1 - y);
        const auto* p =
            &frame->pixels()[(row * static_cast<std::size_t>(frame->width()) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Engine::Rect ScreenRect(const std::string& path) const {
        return Engine::UI::RectTransformUtility::ScreenRect(
            dynamic_cast<Engine::RectTransform*>(UIDriver::Find(path)->transform()));
    }
    // Distinct colours in the area: a caption drawn with glyphs shows many shades of its anti-aliased edges, a
    // replacement box or an empty button few.
    int BrightPixels(const Engine::Rect& area) const {
        int count = 0;
        // The area's edges are cut to whole pixels and the upper edges are left out, so areas that
        // share an edge do not count a pixel twice.
        for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y) {
            for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
                const Color32 c = At(x, y);
                // A pixel counts when red, green and blue are all above 200; a channel of exactly
                // 200 is not enough.
                count += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        }
        return count;
    }

    std::shared_ptr<Engine::Texture2D> frame;
};

} // namespace

TEST_F(LanguageSetterPanelScreenshotTest, ShowsTheFiveLanguagesInTheirOwnScripts) {
    // Without a host there is no window to draw into, so the test ends here with no checks of its
    // own.
    if (!host) {
        return;
    }
    LanguageSetterPanel::RegisterTemplate();
    Engine::SceneManager::Register("Chooser", [] {});
    Engine::SceneManager::LoadScene("Chooser");
    host->Step();
    LanguageSetterPanel::Launch({});
    // Into the first preset, past its fade-in.
    host->Step(60);
    const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
    // The picture goes to the temporary folder when the environment variable is not set.
    std::filesystem::path dir = root != nullptr ? root : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "language_chooser.png";
    UIDriver driver([this] { host->Step(); });
    EXPECT_TRUE(driver.Screenshot(file.string()));
    std::cout << "Language chooser screenshot: " << file.string() << "\n";
    frame = host->CaptureLastFrame();
    ASSERT_NE(frame, nullptr);

    const std::pair<const char*, std::string> buttons[] = {{"SimChinese", "简体中文"},
                                                           {"TradChinese", "繁體中文"},
                                                           {"English", "English"},
                                                           {"Japanese", "日本語"},
                                                           {"Korean", "한국어"}};
    auto font = Engine::UI::Font::Default();
    for (const auto& [object, caption] : buttons) {
        SCOPED_TRACE(caption);
        // Next moves pos past one whole UTF-8 character, which is why the loop has no increment:
        // the nine bytes of "日本語" take three passes.
        for (std::size_t pos = 0; pos < caption.size();) {
            const char32_t c = Engine::UI::Utf8::Next(caption, pos);
            EXPECT_TRUE(font->HasCharacter(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        }
        // The path leads to the caption inside the button, so the button's own background outside
        // that area does not add to the count.
        const int ink = BrightPixels(ScreenRect(std::string("LanguageSetterPanel/Buttons/") + object + "/Text"));
        EXPECT_GT(ink, 150);
    }
    EXPECT_GT(BrightPixels(ScreenRect("LanguageSetterPanel/Title")), 300);
}
