// Cost of mixing one 256-frame block of 64 voices at 48 kHz on the native output (manual device, one core).
// "percent_of_block" is the time spent per block as a percentage of the block's duration (5.33 ms); the target is
// under 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/tolaudio/TolAudio.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;
constexpr int kVoices = 64;
constexpr int kSoundFrames = kRate * 2;

void StartVoices(TolAudio_Handle sound) {
    const double now = TolAudio_GetOutputDSPTime();
    for (int v = 0; v < kVoices; ++v) {
        // Each voice at another place in the sound, as overlapping hit sounds and a song would be.
        TolAudio_PlayScheduled(sound, now - v * 0.01, 0.5f, TolAudio_MixerInstant, static_cast<uint16_t>(v));
    }
}

void BM_Mix64VoicesOneBlock(benchmark::State& state) {
    setenv("TOLAUDIO_DEVICE", "manual", 1);
    TolAudio_Create(kRate);
    std::vector<float> samples(static_cast<size_t>(kSoundFrames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(i % 200) / 200.0f - 0.5f;
    }
    TolAudio_Handle sound = TolAudio_CreateAudioWithData(samples.data(), kSoundFrames, kRate);
    std::vector<float> out(kBlock * 2);
    StartVoices(sound);
    int blocks = 0;
    std::chrono::steady_clock::duration mixing{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TolAudio_Manual_Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        mixing += std::chrono::steady_clock::now() - start;
        // Every voice keeps playing: restart them before the earliest one runs out.
        if (++blocks == 250) {
            state.PauseTiming();
            StartVoices(sound);
            blocks = 0;
            state.ResumeTiming();
        }
    }
    const double blockSeconds = static_cast<double>(kBlock) / kRate;
    const double perBlock = std::chrono::duration<double>(mixing).count() / static_cast<double>(state.iterations());
    state.counters["percent_of_block"] = perBlock / blockSeconds * 100.0;
    TolAudio_Destroy();
    TolAudio_ReleaseAudio(sound);
}
BENCHMARK(BM_Mix64VoicesOneBlock);

} // namespace

BENCHMARK_MAIN();
