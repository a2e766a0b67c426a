// Cost of taking a copy from a scene-object pool and giving it back: under 1 µs, with no heap allocation (the
// spares cycle through a ring of references). Allocations are counted through the global operator new while the
// loop runs; a run that allocates is reported as an error.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/host/HeadlessHost.h"
#include "engine/scene/SceneManager.h"
#include "services/utils/pool/ObjectPoolArray.h"
#include "services/utils/pool/ObjectPoolQueue.h"

namespace {

thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size) {
    if (t_counting) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

namespace {

class Effect : public Engine::Behaviour {};

Engine::Template EffectTemplate() {
    return Engine::Template([](Engine::Transform* parent) {
        Engine::GameObject* root = Engine::GameObject::Create("Effect", parent);
        root->AddComponent<Effect>();
        return root;
    });
}

// A scene with a parent for the copies.
Engine::Transform* PoolScene(Engine::HeadlessHost& host) {
    Engine::SceneManager::Register("Pool", [] { Engine::GameObject::Create("Effects"); });
    Engine::SceneManager::LoadScene("Pool");
    host.Step();
    return Engine::GameObject::Find("Effects")->transform();
}

template <class Pool> void Cycle(benchmark::State& state, Pool& pool) {
    g_allocations = 0;
    t_counting = true;
    for (auto _ : state) {
        Effect* effect = pool.GetObject();
        benchmark::DoNotOptimize(effect);
        pool.ReturnObject(effect);
    }
    t_counting = false;
    state.counters["allocations"] = static_cast<double>(g_allocations.load());
    if (g_allocations.load() != 0) {
        state.SkipWithError("a pool Get plus Return allocated");
    }
}

void BM_PoolQueueGetAndReturn(benchmark::State& state) {
    Engine::HeadlessHost host;
    ORVANE::Utils::Pool::ObjectPoolQueue<Effect> pool(EffectTemplate(), 32, PoolScene(host));
    Cycle(state, pool);
}

void BM_PoolArrayGetAndReturn(benchmark::State& state) {
    Engine::HeadlessHost host;
    ORVANE::Utils::Pool::ObjectPoolArray<Effect> pool(EffectTemplate(), 32, PoolScene(host));
    Cycle(state, pool);
}

} // namespace

BENCHMARK(BM_PoolQueueGetAndReturn);
BENCHMARK(BM_PoolArrayGetAndReturn);

BENCHMARK_MAIN();
