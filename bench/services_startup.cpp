// Start-up on the bundled content: loading the first scene builds the persistent root, whose GameManager brings
// every app-wide service up (preference store, currencies, keywords, characters, settings, the native audio output
// on its manual device) and warms up every shader. It must take under 100 ms. Each run starts from a reset engine
// and an empty in-memory preference store, as a first launch does.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/StaticReset.h"
#include "engine/host/HeadlessHost.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "services/global/FirstScene.h"
#include "services/global/SceneDatabase.h"

namespace {

void BM_StartUpOnTheBundledContent(benchmark::State& state) {
    setenv("TOLAUDIO_DEVICE", "manual", 0);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::StaticReset::ResetAll();
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        Engine::HeadlessHost host;
        ORVANE::Global::FirstScene::Register();
        state.ResumeTiming();
        Engine::SceneManager::LoadScene(ORVANE::Global::SceneDatabase::Splash.Name);
        host.Step();
        state.PauseTiming();
        Engine::StaticReset::ResetAll();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_StartUpOnTheBundledContent)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
