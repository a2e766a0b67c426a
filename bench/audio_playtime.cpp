// The song clock: SampleSequencer::PlayTimeRaw is read several times a frame on the main thread, so it must cost no
// lock and no allocation. The benchmark counts both while it reads: heap allocations through the global operator new,
// and mutex locks through pthread_mutex_lock (interposed here, so the library's own locks are counted too). The
// native library runs on its manual device.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "audio/SampleSequencer.h"
#include "audio/TolAudio.h"
#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"

namespace {

thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};
std::atomic<long> g_locks{0};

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
// The library's operator delete frees with std::free, which matches.

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock next = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (t_counting) {
        g_locks.fetch_add(1, std::memory_order_relaxed);
    }
    return next(mutex);
}

namespace {

using Tolvex::Audio::SampleSequencer;
using Tolvex::Audio::TolAudio;

void PlayTimeRawReads(benchmark::State& state) {
    setenv("TOLAUDIO_DEVICE", "manual", 1);
    Engine::HeadlessHost host;
    if (!TolAudio::Create(48000)) {
        state.SkipWithError("the native output cannot be created");
        return;
    }
    auto* sequencer = Engine::GameObject::Create("Music")->AddComponent<SampleSequencer>();
    sequencer->SetTrack(nullptr);
    sequencer->Play(-3);
    constexpr int kReadsPerFrame = 8;
    // Warm up: the entry point is bound on first use.
    benchmark::DoNotOptimize(sequencer->PlayTimeRaw());

    g_allocations = 0;
    g_locks = 0;
    for (auto _ : state) {
        // Counted around the reads only: the benchmark's own start and stop lock.
        t_counting = true;
        for (int i = 0; i < kReadsPerFrame; ++i) {
            benchmark::DoNotOptimize(sequencer->PlayTimeRaw());
        }
        t_counting = false;
    }
    state.SetItemsProcessed(state.iterations() * kReadsPerFrame);
    state.counters["allocations"] = static_cast<double>(g_allocations.load());
    state.counters["locks"] = static_cast<double>(g_locks.load());
    if (g_allocations.load() != 0 || g_locks.load() != 0) {
        static std::string error;
        error = "PlayTimeRaw allocated " + std::to_string(g_allocations.load()) + " times and locked " +
                std::to_string(g_locks.load()) + " times";
        state.SkipWithError(error.c_str());
    }
    TolAudio::Destroy();
}
BENCHMARK(PlayTimeRawReads);

} // namespace

BENCHMARK_MAIN();
