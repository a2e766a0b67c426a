#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/WindowFixture.h"
#include "engine/ui/UINode.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/tests/TestClip.h"

#if defined(__SANITIZE_THREAD__)
// The GL driver (Mesa's software rasteriser) is not built for ThreadSanitizer: what it reports from inside the
// driver is not about our code.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\nrace:libgallium\nrace:libLLVM\nrace:libGLX_mesa.so\nrace:libEGL_mesa.so\n"
           "called_from_lib:swrast_dri.so\n";
}
#endif

namespace Engine {
namespace {

using Testing::TestClip;

// The player's target texture on screen through a RawImage, drawn by the OpenGL device (under Xvfb in CI).
class VideoPlayerScreenTest : public Testing::WindowFixture {
protected:
    VideoPlayerScreenTest() : WindowFixture(640, 360) {}
};

TEST_F(VideoPlayerScreenTest, RawImageShowsTheTargetTextureOfTheFrameShown) {
    if (!host) {
        return;
    }
    auto folder = TestClip::Folder("Screen");
    TestClip::Write(folder / "Colours.webm");
    auto target = std::make_shared<RenderTexture>(TestClip::kSize, TestClip::kSize);
    VideoPlayer* player = nullptr;
    SceneManager::Register("Screen", [&] {
        UI::UINode::Canvas("Canvas").Add(UI::UINode::RawImage("Video", target).Stretch()).Build(nullptr);
        player = GameObject::Create("Player")->AddComponent<VideoPlayer>();
        player->SetPlayOnAwake(false);
    });
    SceneManager::LoadScene("Screen");
    host->Step();
    ASSERT_NE(player, nullptr);
    player->SetClip(VideoClip::FromFile(folder / "Colours.webm"));
    player->SetTargetTexture(target);
    player->SetAudioOutputMode(VideoAudioOutputMode::None);
    player->started += [](VideoPlayer& p) { p.Pause(); };
    player->SetFrame(10);
    player->Play();
    for (int i = 0; i < 30 && !player->isPaused(); ++i) {
        host->Step();
    }
    ASSERT_TRUE(player->isPaused());
    EXPECT_EQ(player->frame(), 10);
    host->Step(2);

    auto frame = host->CaptureLastFrame();
    ASSERT_NE(frame, nullptr);
    const auto want = TestClip::Colour(10);
    for (auto [x, y] : {std::pair{320, 180}, std::pair{40, 40}, std::pair{600, 320}}) {
        const uint8_t* p =
            &frame->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(frame->width()) + static_cast<size_t>(x)) *
                             4];
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(p[c], want[static_cast<size_t>(c)], 4) << "pixel " << x << "," << y << " channel " << c;
        }
    }

    // Released, the target comes back transparent black until a frame is blitted into it again.
    target->Release();
    host->Step();
    frame = host->CaptureLastFrame();
    const uint8_t* p = &frame->pixels()[(180u * static_cast<size_t>(frame->width()) + 320u) * 4];
    EXPECT_LT(p[0] + p[1] + p[2], 40);
}

} // namespace
} // namespace Engine
