/*
 * Checks the blur and the component that drives it without a GPU. A recording device takes the
 * place of the real one and notes each draw, so the tests can compare pass order, sizes and source
 * and target names instead of pixels. The first fixture supplies the device and a source texture
 * for direct tests of the blur; the second builds on it with a scene holding a raw image and the
 * component, then advances frames or the clock to make steps fall due.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/resources/Texture2D.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UINode.h"
#include "ui/blur/ImageBlurGPU.h"
#include "ui/blur/TextureBlur.h"

using FrennikBlur::ImageBlurGPU;
using FrennikBlur::TextureBlur;

namespace {

// A graphics device that only records the draws: what was drawn from where to where, with which pass and size.
class RecordingDevice : public Engine::GraphicsDevice {
public:
    // Keeps names and numbers by value, so a record stays readable after its targets are swapped,
    // disposed or lent to another blur.
    struct Recorded {
        std::string from;
        std::string to;
        std::string shader;
        int pass = 0;
        float blurSize = 0;
    };
    bool isNull() const override { return false; }
    void SetRenderTarget(Engine::RenderTexture* target) override { _target = target; }
    void Draw(const Engine::DrawCall& call) override {
        Recorded draw;
        // The source is looked up in the values passed with the draw, not in the material. A draw
        // without a main texture leaves `from` empty.
        if (const Engine::ShaderValue* source = call.rendererValues->Find(Engine::Material::MainTexId())) {
            if (const auto& texture = source->texture) {
                draw.from = texture->name();
            }
        }
        draw.to = _target != nullptr ? _target->name() : "screen";
        draw.shader = call.material->shader()->name();
        draw.pass = call.pass;
        // Read at once, since the blur material is shared and the next step overwrites its size.
        draw.blurSize = call.material->GetFloat("_BlurSize");
        draws.push_back(draw);
    }
    std::vector<int> Passes() const {
        std::vector<int> passes;
        for (const auto& d : draws) {
            passes.push_back(d.pass);
        }
        return passes;
    }
    std::vector<Recorded> draws;

private:
    Engine::RenderTexture* _target = nullptr;
};

// Installs the device before a test creates its blur, so the constructor's copy is recorded too;
// tests that look only at the steps clear the draws first. The source has different sides, 64 by
// 32, so swapped width and height would show, and its name turns up in the names of the targets.
class TextureBlurTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        device = std::make_shared<RecordingDevice>();
        Engine::GraphicsDevice::Set(device);
        source = std::make_shared<Engine::Texture2D>(64, 32);
        source->SetName("Frozen");
    }
    void TearDown() override { Engine::GraphicsDevice::Set(nullptr); }

    std::shared_ptr<RecordingDevice> device;
    std::shared_ptr<Engine::Texture2D> source;
};

} // namespace

TEST_F(TextureBlurTest, TheTargetsAreTheDownSampledSizeAndStartWithACopy) {
    struct Case {
        int width, height, downSample, expectedWidth, expectedHeight;
    };
    // Each side is divided on its own and rounded down: 1921 / 2 and 1920 / 2 both give 960, 100 /
    // 3 gives 33 and 50 / 3 gives 16. A side smaller than the divisor becomes 0, as 7 / 8 shows.
    const Case cases[] = {{1920, 1080, 1, 1920, 1080},
                          {1920, 1080, 2, 960, 540},
                          {1921, 1081, 2, 960, 540},
                          {100, 50, 3, 33, 16},
                          {7, 7, 8, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(TextureBlur::BlurredSize(c.width, c.height, c.downSample),
                  Engine::Vector2Int(c.expectedWidth, c.expectedHeight));
    }
    EXPECT_THROW(TextureBlur::BlurredSize(64, 64, 0), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(TextureBlur(source, 0, Engine::RenderTextureFormat::ARGBFloat), Engine::ArgumentOutOfRangeException);

    // Halving 64 by 32 gives targets of 32 by 16.
    TextureBlur blur(source, 2, Engine::RenderTextureFormat::ARGBFloat);
    const auto& rt = blur.DestRenderTexture();
    EXPECT_EQ(rt->width(), 32);
    EXPECT_EQ(rt->height(), 16);
    EXPECT_EQ(rt->depth(), 0);
    EXPECT_EQ(rt->format(), Engine::RenderTextureFormat::ARGBFloat);
    EXPECT_EQ(rt->filterMode(), Engine::FilterMode::Bilinear);
    // Construction draws exactly once, a copy with the blit shader into the first target; no blur
    // pass runs until a step is asked for.
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].from, "Frozen");
    EXPECT_EQ(device->draws[0].to, "Blur_Frozen_RT1");
    EXPECT_EQ(device->draws[0].shader, "Hidden/Blit");
}

TEST_F(TextureBlurTest, StepsAndHalfStepsRunThePassesInOrder) {
    TextureBlur blur(source, 1, Engine::RenderTextureFormat::ARGBFloat);
    // Drops the constructor's copy, so the counts below cover the step alone.
    device->draws.clear();
    blur.Step(3);
    // A whole step goes to the second target and back, which leaves the result in the target it
    // started from.
    ASSERT_EQ(device->draws.size(), 2u);
    EXPECT_EQ(device->draws[0].from, "Blur_Frozen_RT1");
    EXPECT_EQ(device->draws[0].to, "Blur_Frozen_RT2");
    EXPECT_EQ(device->draws[1].from, "Blur_Frozen_RT2");
    EXPECT_EQ(device->draws[1].to, "Blur_Frozen_RT1");
    EXPECT_EQ(device->Passes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(device->draws[0].blurSize, 3.0f);
    EXPECT_EQ(device->draws[0].shader, "Velure/Blur");
    EXPECT_FALSE(blur.IsHalf());

    // Step after one half step completes it with pass 1 alone.
    device->draws.clear();
    blur.StepHalf(2);
    EXPECT_TRUE(blur.IsHalf());
    // One half step swaps the targets, so the live result now carries the second one's name.
    EXPECT_EQ(blur.DestRenderTexture()->name(), "Blur_Frozen_RT2");
    blur.Step(2);
    // The half step recorded pass 0 and the following Step only pass 1. Had Step started over, the
    // list would read 0, 0, 1.
    EXPECT_EQ(device->Passes(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(blur.IsHalf());
    EXPECT_EQ(blur.DestRenderTexture()->name(), "Blur_Frozen_RT1");

    // Three half steps: passes 0, 1, 0, each from the latest result into the other target.
    device->draws.clear();
    for (int i = 0; i < 3; ++i) {
        blur.StepHalf(2);
    }
    EXPECT_EQ(device->Passes(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(blur.IsHalf());
    // Each draw has to read what the draw before it wrote; a missing swap would read the first
    // target again and lose a pass.
    for (size_t i = 1; i < device->draws.size(); ++i) {
        EXPECT_EQ(device->draws[i].from, device->draws[i - 1].to);
    }
}

TEST_F(TextureBlurTest, TheReadBackIsCachedUntilTheNextStep) {
    TextureBlur blur(source, 1, Engine::RenderTextureFormat::ARGB32);
    auto first = blur.Texture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 64);
    EXPECT_EQ(first->height(), 32);
    // With no step in between the very same texture object comes back, not an equal copy.
    EXPECT_EQ(blur.Texture(), first);
    blur.StepHalf(1);
    auto second = blur.Texture();
    // The half step marked the cache stale, so a new texture is read.
    EXPECT_NE(second, first);
    // An immediate read-back is always new, and becomes the cached one.
    auto third = blur.RenderTextureImmediate();
    EXPECT_NE(third, second);
    EXPECT_EQ(blur.Texture(), third);
    // The active target is put back.
    EXPECT_EQ(Engine::RenderTexture::active(), blur.DestRenderTexture());
}

TEST_F(TextureBlurTest, ADisposedBlurRefusesEverythingButDisposeAndItsFlags) {
    auto blur = std::make_unique<TextureBlur>(source, 1, Engine::RenderTextureFormat::ARGBFloat);
    // `auto` copies the shared pointer. A reference to the member would be empty after Dispose,
    // and the comparison with the pool's target below needs the object.
    auto rt1 = blur->DestRenderTexture();
    auto texture = blur->Texture();
    blur->Dispose();
    EXPECT_TRUE(blur->Disposed());
    EXPECT_FALSE(blur->IsHalf());
    // A second Dispose has to return quietly; releasing the same targets twice would upset the
    // pool.
    blur->Dispose();
    // Fails when the call returns normally, and checks that the exception names the class. Each
    // call below reaches the disposed check before it touches a target, as the targets are null by
    // now.
    auto expectDisposed = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const Engine::ObjectDisposedException& e) {
            EXPECT_EQ(e.objectName(), "TextureBlur");
        }
    };
    expectDisposed([&] { blur->Step(1); });
    expectDisposed([&] { blur->StepHalf(1); });
    expectDisposed([&] { (void)blur->DestRenderTexture(); });
    expectDisposed([&] { (void)blur->Texture(); });
    expectDisposed([&] { (void)blur->RenderTextureImmediate(); });
    // The read-back texture lives on with its holder; the targets went back to the pool and are lent again.
    EXPECT_EQ(texture->width(), 64);
    auto again = Engine::RenderTexture::GetTemporary(64, 32, 0, Engine::RenderTextureFormat::ARGBFloat);
    // Either of the two returned targets may be lent first, so the test accepts the same object or
    // a name that begins with the blur's prefix.
    EXPECT_TRUE(again == rt1 || again->name().rfind("Blur_Frozen", 0) == 0);
    Engine::RenderTexture::ReleaseTemporary(again);
}

namespace {

// Puts the component on a raw image in a loaded scene, so that frames run its Update. The
// component's shader stays unset, which makes the blur find "Velure/Blur" by name, the name
// BlurSizes filters on.
class ImageBlurGPUTest : public TextureBlurTest {
protected:
    ImageBlurGPU* Build(Engine::AnimationCurve curve, float duration) {
        ImageBlurGPU* made = nullptr;
        auto shown = source;
        // `made` is captured by reference and returned below, so the scene callback has to run
        // before LoadScene returns. Curve, duration and texture are captured by value.
        LoadScene("Blur", [&made, shown, curve, duration] {
            Engine::UI::UINode::Canvas("Canvas")
                .Add(Engine::UI::UINode::RawImage("Cover", {}).Configure([&](Engine::GameObject* object) {
                    auto* raw = object->GetComponent<Engine::UI::RawImage>();
                    raw->SetTexture(shown);
                    made = object->AddComponent<ImageBlurGPU>();
                    made->image = raw;
                    made->duration = duration;
                    made->sizeWithIterationCurve = curve;
                }))
                .Build(nullptr);
        });
        return made;
    }
    // Keys at 0 to lastKey with the values 10 + k and slopes of 1 form a straight line, so a
    // recorded size tells which step number it was evaluated at: 13 means 3.
    static Engine::AnimationCurve Linear(int lastKey) {
        std::vector<Engine::Keyframe> keys;
        for (int k = 0; k <= lastKey; ++k) {
            keys.push_back(Engine::Keyframe(static_cast<float>(k), 10.0f + static_cast<float>(k), 1.0f, 1.0f));
        }
        return Engine::AnimationCurve(keys);
    }
    std::vector<float> BlurSizes() const {
        std::vector<float> sizes;
        for (const auto& d : device->draws) {
            // Leaves out the constructor's copy, which uses another shader. A whole step adds its
            // size twice, once for each pass, a half step once.
            if (d.shader == "Velure/Blur") {
                sizes.push_back(d.blurSize);
            }
        }
        return sizes;
    }
};

} // namespace

TEST_F(ImageBlurGPUTest, HalfStepsTakeTheirSizesAtHalfTheStepNumber) {
    ImageBlurGPU* blur = Build(Linear(4), 0.8f);
    blur->StartBlur(true);
    // The last key at 4 is doubled in half-step mode.
    EXPECT_EQ(blur->Iteration(), 8);
    EXPECT_EQ(log.Messages(Engine::LogType::Log).back(), "[ImageBlurGPU] Start blur cover, iteration: 8");
    EXPECT_EQ(blur->image->texture(), blur->Blur()->DestRenderTexture());
    // One step every 0.1 s of game time.
    Step(3);
    // Three frames stay short of the first 0.1 s; four more pass it but not 0.2 s, so exactly one
    // half step has run.
    EXPECT_EQ(blur->StepsDone(), 0);
    Step(4);
    EXPECT_EQ(blur->StepsDone(), 1);
    Step(60);
    EXPECT_TRUE(blur->Done());
    // The half steps 1 to 8 evaluate the curve at 0, 1, 1, 2, 2, 3, 3, 4, and the line adds 10 to
    // each.
    EXPECT_EQ(BlurSizes(), (std::vector<float>{10, 11, 11, 12, 12, 13, 13, 14}));
    EXPECT_EQ(log.Messages(Engine::LogType::Log).back(), "[ImageBlurGPU] Rendering blur texture");
    EXPECT_NE(std::dynamic_pointer_cast<Engine::Texture2D>(blur->image->texture()), nullptr);
    // The last step shows a texture of its own and gives the targets back, so no blur is left.
    EXPECT_EQ(blur->Blur(), nullptr);
}

TEST_F(ImageBlurGPUTest, ASlowFrameTakesEveryStepThatFellDue) {
    ImageBlurGPU* blur = Build(Linear(4), 0.2f);
    blur->StartBlur(false);
    EXPECT_EQ(blur->Iteration(), 4);
    // Four steps in 0.2 s fall due every 0.05 s, so a jump of 1 s makes all of them due in the
    // single frame that follows.
    host.clock().Advance(1.0);
    Step();
    EXPECT_TRUE(blur->Done());
    // Whole steps count from 1, so the curve's value at 0 is not used; each size appears for both
    // passes.
    EXPECT_EQ(BlurSizes(), (std::vector<float>{11, 11, 12, 12, 13, 13, 14, 14}));
}

TEST_F(ImageBlurGPUTest, NothingToStepIsDoneAtStartShowingTheLiveTarget) {
    // Three ways to have no step: a single key, a last key at 0.5 that truncates to 0, and a curve
    // without keys.
    for (auto curve :
         {Engine::AnimationCurve({Engine::Keyframe(0, 4)}),
          Engine::AnimationCurve({Engine::Keyframe(0, 4), Engine::Keyframe(0.5f, 4)}), Engine::AnimationCurve()}) {
        ImageBlurGPU* blur = Build(curve, 1.0f);
        blur->StartBlur(true);
        EXPECT_TRUE(blur->Done());
        // Only the last step, a reset, a restart or destruction disposes the blur, so here it
        // stays alive and the image shows its unblurred copy.
        ASSERT_NE(blur->Blur(), nullptr);
        EXPECT_EQ(blur->image->texture(), blur->Blur()->DestRenderTexture());
        Step(5);
        EXPECT_TRUE(BlurSizes().empty());
    }
}

TEST_F(ImageBlurGPUTest, ResetAndRestartGiveTheLiveTargetsBack) {
    // No frame is run after the start, so the blur is still live and holding its two targets when
    // it is reset.
    ImageBlurGPU* blur = Build(Linear(2), 10.0f);
    const int before = Engine::RenderTexture::temporaryCount();
    blur->StartBlur(false);
    blur->StartBlur(false); // started already: nothing happens
    TextureBlur* first = blur->Blur();
    const int lent = Engine::RenderTexture::temporaryCount();
    EXPECT_EQ(lent, before + 2);
    blur->ResetBlur();
    EXPECT_FALSE(blur->Started());
    EXPECT_EQ(blur->Blur(), nullptr);
    blur->StartBlur(false);
    EXPECT_NE(blur->Blur(), nullptr);
    (void)first;
    // The pool hands the same two targets out again instead of making new ones.
    EXPECT_EQ(Engine::RenderTexture::temporaryCount(), lent);
}
