// Cost of the shared screen machinery when nothing happens: a headless frame with the persistent UI built and idle
// (the scene changer and its three covers, the popup, the UI sounds) and a screen of 50 layout components that
// recompute every frame on a 2340 x 1080 screen. The target is under 50 microseconds per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Screen.h"
#include "engine/host/HeadlessHost.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UINode.h"
#include "ui/GlobalUI.h"
#include "ui/components/AutoAnchorPos.h"
#include "ui/components/AutoAnchorScale.h"
#include "ui/components/AutoBackGround.h"
#include "ui/components/AutoChangeScale.h"
#include "ui/components/AutoMatchSize.h"
#include "ui/components/AutoSafeArea.h"

using namespace Engine;
using namespace Engine::UI;
using namespace ORVANE::GameUI::Global::Components;

namespace {

UINode LayoutScreen() {
    UINode canvas = UINode::Canvas("Canvas").Attach<AutoMatchSize>();
    for (int i = 0; i < 49; ++i) {
        UINode node = UINode::Empty("Node" + std::to_string(i));
        switch (i % 5) {
        case 0:
            node.Attach<AutoAnchorPos>([](AutoAnchorPos* c) {
                c->deltaOverRatio = {0.1f, 0.05f};
                c->enableX = c->enableY = true;
            });
            break;
        case 1:
            node.Attach<AutoAnchorScale>([](AutoAnchorScale* c) {
                c->originScale = {400, 300};
                c->deltaOverRatio = {0.5f, 0.5f};
                c->enableX = true;
                c->usingSafeArea = true;
            });
            break;
        case 2:
            node.Attach<AutoBackGround>();
            break;
        case 3:
            node.Attach<AutoChangeScale>([](AutoChangeScale* c) { c->withWideScreen = true; });
            break;
        default:
            node.Stretch().Attach<AutoSafeArea>();
            break;
        }
        canvas.Add(std::move(node));
    }
    return canvas;
}

void UiFrameworkIdleFrame(benchmark::State& state) {
    HeadlessHost host;
    Resources::SetRoot(Resources::FindContentRoot(""));
    Screen::SetSize(2340, 1080);
    SceneManager::Register("Bench", [] {
        GameObject* shared = ORVANE::GameUI::Global::GlobalUI::Build(nullptr);
        DontDestroyOnLoad(shared);
        LayoutScreen().Build(nullptr);
    });
    SceneManager::LoadScene("Bench");
    host.Step(3);
    for (auto _ : state) {
        host.Step();
    }
    StaticReset::ResetAll();
}
BENCHMARK(UiFrameworkIdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
