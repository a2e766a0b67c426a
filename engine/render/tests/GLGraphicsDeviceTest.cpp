/*
 * Renders small scenes through a real OpenGL window host and checks the resulting pixels. The
 * fixture opens the host on a manual clock, so frames advance when a test calls Step, and it skips
 * the test where no display is available. Tests build objects, step the host, then read pixels
 * from the captured frame or from the active render texture. Positions come from the camera's own
 * projection or from hand-worked points, and colours are compared with a small tolerance. Several
 * tests also count logged errors, so a shader or driver complaint fails them even when the pixels
 * match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"

using namespace Engine;

#if defined(__SANITIZE_THREAD__)
// The GL driver (Mesa's software rasteriser) is not built for ThreadSanitizer: its worker threads synchronise in
// ways the tool cannot see, so what it reports from inside the driver is not about our code.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\nrace:libgallium\nrace:libLLVM\nrace:libGLX_mesa.so\nrace:libEGL_mesa.so\n"
           "called_from_lib:swrast_dri.so\n";
}
#endif

namespace {

// Plain ints rather than bytes, so differences in Near can go negative.
struct Rgba {
    int r, g, b, a;
};

Rgba Rgb(const std::string& hex) {
    // The result is dereferenced unchecked, so hex must be a colour that FromHex can read.
    Color c = *Color::FromHex(hex);
    // Rounding matters because a byte such as 79, stored as 79 / 255, may come back slightly below
    // 79 and would truncate to 78.
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255)), 255};
}

// The pixel at (x, y) from the bottom left of a texture (which keeps its top row first).
Rgba PixelAt(const Texture2D& t, int x, int y) {
    // Flips y to match the stored rows. In a 2x2 texture, (0, 0) gives row 1, so the index is (1 *
    // 2 + 0) * 4 = 8, the third texel in storage.
    size_t i = (static_cast<size_t>(t.height() - 1 - y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4;
    const auto& p = t.pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ")";
}

// The window host on a manual clock, or a skip when no display can be opened at all.
class GLGraphicsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopHostSettings settings;
        settings.clock = std::make_shared<ManualClock>();
        settings.resizable = false;
        try {
            // The host is built here so that a missing display can be caught and turned into a
            // skip; other exceptions still fail the test.
            host.emplace(settings);
        } catch (const DesktopHost::DisplayUnavailable& e) {
            GTEST_SKIP() << "no display: " << e.what();
        }
        // With the null device nothing would be drawn, and the pixel checks would mean nothing.
        ASSERT_FALSE(GraphicsDevice::current().isNull());
    }
    void TearDown() override {
        // Scene objects go while the host still exists, so whatever they release can still reach
        // it. After a skip the optional is empty and the reset does nothing.
        SceneManager::DestroyAll(false);
        host.reset();
    }

    std::shared_ptr<Material> Unlit(const std::string& shader, const Color& color) {
        auto material = Material::Create(Shader::Find(shader));
        material->SetColor(color);
        return material;
    }
    GameObject* Quad(const std::string& name, Vector3 position, const std::shared_ptr<Material>& material,
                     float scale = 1.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(Vector3(scale, scale, scale));
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return go;
    }

    // Optional because construction has to wait for SetUp, where it may throw.
    std::optional<DesktopHost> host;
    LogCapture log;
};

} // namespace

TEST_F(GLGraphicsDeviceTest, ASceneRendersTheColoursTheCameraMathsPredict) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
    Camera* camera = cameraObject->AddComponent<Camera>();

    const Color cyan = *Color::FromHex("#4FE3FF");
    const Color green = *Color::FromHex("#5CF2A6");
    const Color magenta = *Color::FromHex("#FF4FD8");
    // This quad spans 0.5 to 1.5 on both axes, so the hand-computed pixel of (1, 1, 0) is at its
    // centre.
    Quad("Red", Vector3(1, 1, 0), Unlit("Orvane/Unlit", Color::red()));
    // Two quads share one material; a property block makes one of them green.
    auto shared = Unlit("Orvane/Unlit", cyan);
    GameObject* tinted = Quad("Tinted", Vector3(-2, 0, 0), shared);
    Quad("Neighbour", Vector3(-3.5f, 0, 0), shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", green);
    tinted->GetComponent<MeshRenderer>()->SetPropertyBlock(block);

    GameObject* lineObject = GameObject::Create("Line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetPositions({Vector3(-4, -2, 0), Vector3(4, -2, 0)});
    // A width of 0.2 covers y from -2.1 to -1.9, which is why the sample at -1.8 below must show
    // the background.
    line->SetStartWidth(0.2f);
    line->SetEndWidth(0.2f);
    line->SetStartColor(magenta);
    line->SetEndColor(magenta);

    // A 2x2 texture, top row first: red, green / blue, white; one texel per world unit.
    auto texture = std::make_shared<Texture2D>(
        2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    GameObject* spriteObject = GameObject::Create("Sprite");
    spriteObject->transform()->SetPosition(Vector3(5, 2.5f, 0));
    // Two texels at one per unit make a 2 by 2 sprite around (5, 2.5), spanning x 4 to 6 and y 1.5
    // to 3.5. The samples at 4.5 and 5.5, 2.0 and 3.0 hit the centres of its four texels, where
    // filtering does not mix colours.
    spriteObject->AddComponent<SpriteRenderer>()->SetSprite(
        Sprite::Create(texture, Rect(0, 0, 2, 2), Vector2(0.5f, 0.5f), 1.0f));

    // Half-transparent quads made nearest first: they must still draw back to front.
    Quad("Near", Vector3(-6, 3, 1), Unlit("Orvane/UnlitTransparent", Color(1, 1, 0, 0.5f)));
    // Twice as large, so it lies behind the whole of the nearer quad at the sampled point.
    Quad("Far", Vector3(-6, 3, 2), Unlit("Orvane/UnlitTransparent", Color(0, 0, 1, 0.5f)), 2.0f);

    // Asked for during the frame, written once the frame is complete.
    // A name of this process's own: test runs beside this one write theirs to the same folder.
    std::string endOfFrame =
        (std::filesystem::path(::testing::TempDir()) / ("orvane-end-of-frame-" + std::to_string(getpid()) + ".png"))
            .string();
    std::filesystem::remove(endOfFrame);
    ScreenCapture::CaptureScreenshot(endOfFrame);
    // The request alone must not write the file; the Step below completes the frame and does.
    EXPECT_FALSE(std::filesystem::exists(endOfFrame));
    host->Step();
    EXPECT_TRUE(std::filesystem::exists(endOfFrame));
    std::filesystem::remove(endOfFrame);
    std::shared_ptr<Texture2D> frame = host->CaptureLastFrame();
    ASSERT_EQ(frame->width(), 1920);
    ASSERT_EQ(frame->height(), 1080);
    auto at = [&](Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        // Truncation picks the pixel that contains the projected point.
        return PixelAt(*frame, static_cast<int>(p.x), static_cast<int>(p.y));
    };

    EXPECT_TRUE(Near(PixelAt(*frame, 5, 5), Rgb("#0B0E17")));
    // The hand-computed points.
    EXPECT_TRUE(Near(PixelAt(*frame, 1053, 633), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(*frame, 772, 540), Rgb("#5CF2A6")));
    EXPECT_TRUE(Near(at(Vector3(-3.5f, 0, 0)), Rgb("#4FE3FF")));
    // The block must tint one renderer without writing into the material that both quads share.
    EXPECT_EQ(shared->color(), cyan);
    EXPECT_TRUE(Near(at(Vector3(0, -2, 0)), Rgb("#FF4FD8")));
    EXPECT_TRUE(Near(at(Vector3(0, -1.8f, 0)), Rgb("#0B0E17")));
    EXPECT_TRUE(Near(at(Vector3(4.5f, 3.0f, 0)), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(at(Vector3(5.5f, 3.0f, 0)), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(at(Vector3(4.5f, 2.0f, 0)), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(at(Vector3(5.5f, 2.0f, 0)), {255, 255, 255, 255}));
    // Background, then blue at half, then yellow at half.
    Rgba background = Rgb("#0B0E17");
    auto blend = [](double over, double under) { return 0.5 * over + 0.5 * under; };
    // For a background of (11, 14, 23), blue at half gives (5.5, 7, 139), and yellow over it gives
    // about (130, 131, 70). Drawn the other way round, red would be about 67, far outside the
    // tolerance.
    Rgba expected{static_cast<int>(std::lround(blend(255, blend(0, background.r)))),
                  static_cast<int>(std::lround(blend(255, blend(0, background.g)))),
                  static_cast<int>(std::lround(blend(0, blend(255, background.b)))), 255};
    EXPECT_TRUE(Near(at(Vector3(-6, 3, 1)), expected));

    std::string path = (std::filesystem::path(::testing::TempDir()) / "orvane-render-scene.png").string();
    ASSERT_TRUE(host->SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D::Image saved = Texture2D::Decode(bytes.data(), bytes.size());
    ASSERT_EQ(saved.width, 1920);
    // PNG is lossless, so the decoded file must equal the captured frame exactly, without
    // tolerance.
    EXPECT_EQ(saved.rgba, frame->pixels());
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(GLGraphicsDeviceTest, BlitsIntoRenderTexturesAndReadsThemBack) {
    auto source = std::make_shared<Texture2D>(
        2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    auto target = RenderTexture::GetTemporary(2, 2);
    // Point filtering keeps texels unmixed, so the copy can be compared byte for byte.
    target->SetFilterMode(FilterMode::Point);
    Graphics::Blit(source, target);
    // Blit leaves its target active, and the ReadPixels calls in this test depend on that.
    EXPECT_EQ(RenderTexture::active(), target);
    Texture2D back(2, 2);
    Graphics::ReadPixels(back, RectInt(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(back.pixels(), source->pixels());

    // A blur of one white texel on black spreads it over its neighbours, pass 0 across and pass 1 down.
    std::vector<std::uint8_t> dot(9 * 9 * 4, 0);
    // Sets the alpha byte of each texel, so the black ones are opaque.
    for (size_t i = 3; i < dot.size(); i += 4) {
        dot[i] = 255;
    }
    // Texel (4, 4) is the middle of the 9 by 9 image, so it has the same position whichever row
    // comes first.
    dot[(4 * 9 + 4) * 4] = dot[(4 * 9 + 4) * 4 + 1] = dot[(4 * 9 + 4) * 4 + 2] = 255;
    auto dotTexture = std::make_shared<Texture2D>(9, 9, dot);
    auto blur = Material::Create(Shader::Find("Velure/Blur"));
    blur->SetFloat("_BlurSize", 4.0f);
    auto a = RenderTexture::GetTemporary(9, 9, 0, RenderTextureFormat::ARGBFloat);
    // Two targets are needed because a pass cannot reliably sample the texture it is drawing into;
    // pass 0 goes from a to b and pass 1 back again.
    auto b = RenderTexture::GetTemporary(9, 9, 0, RenderTextureFormat::ARGBFloat);
    a->SetFilterMode(FilterMode::Point);
    b->SetFilterMode(FilterMode::Point);
    Graphics::Blit(dotTexture, a);
    Graphics::Blit(a, b, blur, 0);
    Texture2D across(9, 9);
    Graphics::ReadPixels(across, RectInt(0, 0, 9, 9), 0, 0);
    EXPECT_GT(PixelAt(across, 5, 4).r, 0);
    EXPECT_LT(PixelAt(across, 4, 4).r, 255);
    // The vertical neighbour is still black, which shows that pass 0 spreads sideways only.
    EXPECT_EQ(PixelAt(across, 4, 5).r, 0);
    Graphics::Blit(b, a, blur, 1);
    Texture2D both(9, 9);
    Graphics::ReadPixels(both, RectInt(0, 0, 9, 9), 0, 0);
    // A diagonal neighbour gets light only when both passes ran: across to (5, 4), then down or up
    // to (5, 5).
    EXPECT_GT(PixelAt(both, 5, 5).r, 0);
    RenderTexture::ReleaseTemporary(target);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    // Clears the active target so that it does not keep pointing at a texture already given back.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(GLGraphicsDeviceTest, ACameraDrawsIntoItsTargetTexture) {
    GameObject* cameraObject = GameObject::Create("Camera");
    // At distance 1 and 60 degrees the half height is 0.577 units over 16 pixels, about 27.7
    // pixels per unit. The 0.2 quad is thus some 5.5 pixels wide around (32, 16), leaving (2, 2)
    // to the background.
    cameraObject->transform()->SetPosition(Vector3(0, 0, -1));
    Camera* camera = cameraObject->AddComponent<Camera>();
    auto target = std::make_shared<RenderTexture>(64, 32, 24);
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(Color(0, 0, 1, 1));
    Quad("Quad", Vector3(0, 0, 0), Unlit("Orvane/Unlit", Color::green()), 0.2f);
    host->Step();
    // ReadPixels reads the active target, so the camera's texture has to be selected by hand
    // first.
    RenderTexture::SetActive(target);
    Texture2D read(64, 32);
    Graphics::ReadPixels(read, RectInt(0, 0, 64, 32), 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(PixelAt(read, 32, 16), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(read, 2, 2), {0, 0, 255, 255}));
}

TEST_F(GLGraphicsDeviceTest, AShaderThatDoesNotCompileIsLoggedOnceAndNotDrawn) {
    // The undeclared name breaks the vertex stage while the fragment stage is valid, so the error
    // must name the vertex stage.
    auto broken = Shader::Parse("Test/Broken", "@vertex\nvoid main() { gl_Position = nonsense; }\n"
                                               "@fragment\nvoid main() { orv_FragColor = vec4(1.0); }\n");
    EXPECT_FALSE(broken->isSupported());
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
    cameraObject->AddComponent<Camera>();
    Quad("Broken", Vector3::zero(), Material::Create(broken), 4.0f);
    // Two frames, yet one error expected: the failure has to be remembered instead of being
    // reported at each draw.
    host->Step(2);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.ContainsError("Shader Test/Broken pass 0, vertex stage"));
    // The 4 unit quad would cover the screen centre, so seeing the background there proves it was
    // not drawn.
    EXPECT_TRUE(Near(PixelAt(*host->CaptureLastFrame(), 960, 540), Rgb("#0B0E17")));
}

TEST_F(GLGraphicsDeviceTest, TheHitEffectShaderDrawsTheFrameOfItsBlockAndNothingAtMinusOne) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
    Camera* camera = cameraObject->AddComponent<Camera>();
    // A sheet of two frames side by side: red, then green.
    auto sheet = std::make_shared<Texture2D>(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
    auto material = Material::Create(Shader::Find("Orvane/HitEffect"));
    ASSERT_TRUE(material->shader()->isSupported());
    material->SetMainTexture(sheet);
    material->SetInt("_FrameColumns", 2);
    material->SetInt("_FrameRows", 1);
    // Quads 2 units wide stand 3 units apart, leaving a gap of 1, so a sample at one centre cannot
    // pick up its neighbour.
    const Vector3 places[] = {Vector3(-3, 0, 0), Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(6, 0, 0)};
    const int frames[] = {-1, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        GameObject* quad = Quad("Effect", places[i], material, 2.0f);
        MaterialPropertyBlock block;
        // Reads the renderer's current block before changing one value, so writing it back does
        // not discard other overrides.
        quad->GetComponent<MeshRenderer>()->GetPropertyBlock(block);
        block.SetInt("_FrameIndex", frames[i]);
        quad->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    }
    host->Step();
    std::shared_ptr<Texture2D> frame = host->CaptureLastFrame();
    auto at = [&](Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return PixelAt(*frame, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Rgba field = Rgb("#0B0E17");
    EXPECT_TRUE(Near(at(places[0]), field));                        // -1: nothing
    // Red saturates at 255 while green and blue keep the field's values; ordinary opaque drawing
    // would have set them to 0.
    EXPECT_TRUE(Near(at(places[1]), {255, field.g, field.b, 255})); // added onto the field
    EXPECT_TRUE(Near(at(places[2]), {field.r, 255, field.b, 255}));
    EXPECT_TRUE(Near(at(places[3]), field));        // beyond the sheet: nothing
    EXPECT_EQ(material->GetInt("_FrameIndex"), -1); // the shared material keeps its default
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}
