// Speed of the UI's per-frame work headless: a canvas of 300 widgets (100 labels whose strings change every frame,
// images, buttons with captions and sliders in glass panels) is laid out, rebuilt and batched through the real frame
// loop. The target is under 2 ms per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/host/HeadlessHost.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// 10 panels of 30 widgets: 10 changing labels, 10 images, 6 buttons and 4 sliders each.
UINode BuildScreen(std::vector<Text*>& changing) {
    const UITheme& theme = UITheme::Default();
    UINode canvas = UINode::Canvas("Canvas");
    // Anchors run from 0.05 to 0.95 of the canvas width in steps of 0.1, so each panel is centred
    // in its own tenth.
    for (int p = 0; p < 10; ++p) {
        UINode panel = UINode::Panel("Panel" + std::to_string(p))
                           .Anchors({0.1f * static_cast<float>(p) + 0.05f, 0.5f})
                           .Size({180, 1000});
        for (int i = 0; i < 10; ++i) {
            // Bind is given the address of a new slot in the vector, so the vector must not
            // reallocate while the screen is being built. Labels go down from y 460 to 154; at 34
            // apart and 36 high, neighbours overlap by 2.
            panel.Add(UINode::Label("Score" + std::to_string(i), "0", theme.caption)
                          .Position({0, 460.0f - 34.0f * static_cast<float>(i)})
                          .Size({170, 36})
                          .Bind(&changing.emplace_back()));
        }
        for (int i = 0; i < 10; ++i) {
            panel.Add(UINode::Image("Icon" + std::to_string(i), UITheme::CircleSprite())
                          .Position({-60.0f + 12.0f * static_cast<float>(i), 120})
                          .Size({24, 24}));
        }
        for (int i = 0; i < 6; ++i) {
            panel.Add(UINode::Button("Button" + std::to_string(i), {.caption = "确定 OK", .fontSize = theme.caption})
                          .Position({0, 60.0f - 50.0f * static_cast<float>(i)})
                          .Size({160, 44}));
        }
        for (int i = 0; i < 4; ++i) {
            // The four sliders start at 0, 0.25, 0.5 and 0.75, so their fills differ.
            panel.Add(UINode::Slider("Slider" + std::to_string(i), {.value = 0.25f * static_cast<float>(i)})
                          .Position({0, -300.0f - 50.0f * static_cast<float>(i)})
                          .Size({160, 40}));
        }
        canvas.Add(std::move(panel));
    }
    return canvas;
}

void UiLayoutFrame(benchmark::State& state) {
    HeadlessHost host;
    std::vector<Text*> changing;
    // Room for all 10 x 10 labels up front: growing the vector would move the slots and leave the
    // addresses already bound dangling. Raise this along with the label count.
    changing.reserve(100);
    SceneManager::Register("Bench", [&changing] { BuildScreen(changing).Build(nullptr); });
    SceneManager::LoadScene("Bench");
    // One frame runs before timing starts, so first-frame work stays out of the measurement.
    host.Step();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < changing.size(); ++i) {
            // Each label's number grows by 37 a frame, so no string repeats the previous frame's
            // and the text can't be reused. In frame 1, label 0 shows 37 with the prefix and label
            // 1 shows 138 without; every fourth label mixes Chinese and digits.
            int value = frame * 37 + static_cast<int>(i) * 101;
            changing[i]->SetText(i % 4 == 0 ? "得分 " + std::to_string(value) : std::to_string(value));
        }
        host.Step();
        benchmark::DoNotOptimize(CanvasUpdate::drawList().vertices.data());
    }
    // Both counters describe the last frame's draw list, read before the reset below.
    state.counters["graphics"] = CanvasUpdate::drawList().graphicCount;
    state.counters["drawCalls"] = static_cast<double>(CanvasUpdate::drawList().commands.size());
    StaticReset::ResetAll();
}
BENCHMARK(UiLayoutFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
