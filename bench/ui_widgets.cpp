// The widgets' costly moments. A best-fit text of 300 characters in a box it fills only at the smallest size tries
// every size from 60 down to 10 at each rebuild (bound: 2 ms). The pause screen blurs a 1920x1080 capture in
// four-channel float targets with four half steps and reads it back (bound: 100 ms), on the OpenGL device of a hidden
// window; without a display that benchmark is skipped. Its CPU time is the whole process's, so a software
// rasteriser's threads count in it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HeadlessHost.h"
#include "engine/math/RectInt.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"
#include "ui/blur/TextureBlur.h"
#include "ui/components/TextBestFit.h"

namespace {

using ORVANE::GameUI::Global::Components::TextBestFit;

void TextBestFitRebuild(benchmark::State& state) {
    Engine::HeadlessHost host;
    TextBestFit* fit = nullptr;
    Engine::SceneManager::Register("Bench", [&fit] {
        Engine::GameObject* canvas = Engine::UI::UINode::Canvas("Canvas").Build(nullptr);
        Engine::GameObject* object = Engine::GameObject::Create("Fit", canvas->transform());
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({1200, 10});
        fit = object->AddComponent<TextBestFit>();
    });
    Engine::SceneManager::LoadScene("Bench");
    host.Step();
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += static_cast<char>(i % 7 == 6 ? ' ' : 'a' + i % 26);
    }
    fit->SetText(text);
    fit->SetResizeTextForBestFit(true);
    fit->SetResizeTextMinSize(10);
    fit->SetResizeTextMaxSize(60);
    // The lowest box the whole text fills at size 10: every larger size cuts it.
    auto* rect = fit->rectTransform();
    for (float height = 10; height < 2000; height += 1) {
        rect->SetSizeDelta({1200, height});
        Engine::UI::TextGenerator probe;
        auto settings = fit->GetGenerationSettings({1200, height});
        settings.resizeTextForBestFit = false;
        settings.fontSize = 10;
        probe.Populate(text, settings);
        if (probe.characterCountVisible() == static_cast<int>(text.size())) {
            break;
        }
    }
    fit->SetVerticesDirty();
    fit->Rebuild();
    if (fit->FontSizeReal() != 10) {
        state.SkipWithError("the text does not fit at 10 only");
        return;
    }
    for (auto _ : state) {
        fit->SetVerticesDirty();
        fit->Rebuild();
        benchmark::DoNotOptimize(fit->mesh().vertices.size());
    }
    state.counters["fontSize"] = fit->FontSizeReal();
}
BENCHMARK(TextBestFitRebuild)->Unit(benchmark::kMillisecond);

// state.range(0): 1 reads the result back, as the pause screen does; 0 measures the passes alone.
void PauseBlur(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::DesktopHostSettings settings;
    settings.width = 1920;
    settings.height = 1080;
    settings.clock = std::make_shared<Engine::ManualClock>();
    settings.vsync = false;
    settings.hidden = true;
    std::unique_ptr<Engine::DesktopHost> host;
    try {
        host = std::make_unique<Engine::DesktopHost>(settings);
    } catch (const Engine::DesktopHost::DisplayUnavailable& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto capture = std::make_shared<Engine::Texture2D>(1920, 1080);
    capture->SetName("Capture");
    for (auto _ : state) {
        FrennikBlur::TextureBlur blur(capture, 1, Engine::RenderTextureFormat::ARGBFloat);
        for (int i = 0; i < 4; ++i) {
            blur.StepHalf(2);
        }
        if (state.range(0) != 0) {
            auto result = blur.RenderTextureImmediate();
            benchmark::DoNotOptimize(result->pixels().data());
        } else {
            // Wait for the passes to be drawn: read one pixel back.
            Engine::Texture2D pixel(1, 1);
            Engine::RenderTexture::SetActive(blur.DestRenderTexture());
            Engine::Graphics::ReadPixels(pixel, Engine::RectInt(0, 0, 1, 1), 0, 0);
        }
        blur.Dispose();
    }
}
BENCHMARK(PauseBlur)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
