/*
 * Runs blits, pixel reads and screenshots without a GPU, so the checks are on bookkeeping: which
 * target is active, which bytes change, what is logged and what reaches the disk. The destination
 * texture is filled with 9 beforehand, so a byte that was read shows up as 0 and an untouched one
 * keeps its 9. Errors gather in the fixture's log, which is why the check for none comes before
 * the read that causes one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Exceptions.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Texture2D.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

// Headless: the null device keeps the objects and values, draws nothing and reads back transparent black.
class GraphicsTest : public Testing::EngineFixture {};

} // namespace

TEST_F(GraphicsTest, TheNullDeviceKeepsTheActiveTargetAndReadsBackBlack) {
    ASSERT_TRUE(GraphicsDevice::current().isNull());
    auto source = std::make_shared<Texture2D>(4, 4, std::vector<std::uint8_t>(64, 200));
    auto target = RenderTexture::GetTemporary(4, 4);
    // Passes count from 0, so 1 picks the second pass of the blur shader. The blit leaves its
    // destination active, and ReadPixels below names no source of its own.
    Graphics::Blit(source, target, Material::Create(Shader::Find("Velure/Blur")), 1);
    EXPECT_EQ(RenderTexture::active(), target);
    EXPECT_THROW(Graphics::Blit(std::make_shared<Material>(Shader::Find("Hidden/Blit")), target), ArgumentException);

    Texture2D dest(4, 4, std::vector<std::uint8_t>(64, 9));
    Graphics::ReadPixels(dest, RectInt(0, 0, 2, 2), 1, 1);
    // Rows from the top: 0 untouched, 1 and 2 read (columns 1 and 2), 3 untouched.
    EXPECT_EQ(dest.pixels()[0], 9);
    // A pixel starts at byte (row * width + column) * 4, here (1 * 4 + 1) * 4 = 20.
    EXPECT_EQ(dest.pixels()[(1 * 4 + 1) * 4], 0);
    EXPECT_EQ(dest.pixels()[(2 * 4 + 2) * 4 + 3], 0);
    EXPECT_EQ(dest.pixels()[(2 * 4 + 3) * 4], 9);
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // An area reaching past the target is cut to it, with an error.
    Graphics::ReadPixels(dest, RectInt(2, 2, 4, 4), 0, 0);
    EXPECT_TRUE(log.ContainsError("Graphics.ReadPixels: the area reaches outside the render target or the texture"));
    RenderTexture::ReleaseTemporary(target);
}

TEST_F(GraphicsTest, ScreenCapturesAreScreenSizedAndSavedAsPNG) {
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(shot->width(), 1920);
    EXPECT_EQ(shot->height(), 1080);
    EXPECT_EQ(shot->pixels()[3], 0);

    std::string path = (std::filesystem::path(::testing::TempDir()) / "orvane-null-capture.png").string();
    // A file left by an earlier run would satisfy the exists check without anything being written.
    std::filesystem::remove(path);
    ScreenCapture::CaptureScreenshot(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Texture2D::Decode(bytes.data(), bytes.size()).width, 1920);

    // A failed write is reported by the return value and the log, not by an exception.
    EXPECT_FALSE(ScreenCapture::SavePNG(*shot, "/nonexistent-folder/x.png"));
    EXPECT_TRUE(log.ContainsError("ScreenCapture: cannot write /nonexistent-folder/x.png"));
}
