// Speed of video playback: a generated 1280x720 clip at 30 fps (moving gradients and shapes, a key frame a second)
// is decoded and converted to RGBA on one thread, the work a player's worker does; the target is 4x real time or
// faster ("x_real_time" >= 4). Showing a new frame costs the main thread taking it from the worker, swapping it into
// the player's texture and blitting it into the target; the target is under 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Texture2D.h"
#include "engine/video/VideoClipWriter.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFrameStream.h"

using namespace Engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrameRate = 30;
constexpr int kFrames = 90;

// The clip, written once per run.
const std::filesystem::path& Clip() {
    static const std::filesystem::path file = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() / "orvane_bench_video_decode.webm";
        VideoClipWriter::Settings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.frameRate = kFrameRate;
        settings.bitRate = 1'500'000;
        VideoClipWriter writer(path, settings);
        std::vector<uint8_t> rgba(static_cast<size_t>(kWidth * kHeight) * 4);
        for (int n = 0; n < kFrames; ++n) {
            const float t = static_cast<float>(n) / kFrameRate;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
                    const float wave = std::sin(static_cast<float>(x) * 0.01f + t * 3.0f);
                    const bool box = std::abs(x - 200 - n * 8) < 120 && std::abs(y - 360) < 120;
                    p[0] = box ? 255 : static_cast<uint8_t>(40 + 30 * wave);
                    p[1] = static_cast<uint8_t>(20 + y * 200 / kHeight);
                    p[2] = box ? 80 : static_cast<uint8_t>(90 + 60 * std::cos(static_cast<float>(y) * 0.02f - t));
                    p[3] = 255;
                }
            }
            writer.WriteFrame(rgba);
        }
        writer.Finish();
        return path;
    }();
    return file;
}

void BM_DecodeAndConvert(benchmark::State& state) {
    VideoDecoder decoder(Clip());
    std::vector<uint8_t> rgba;
    int64_t frames = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < decoder.info().frameCount; ++i) {
            if (!decoder.Read(i, rgba)) {
                state.SkipWithError("a frame did not decode");
                return;
            }
            benchmark::DoNotOptimize(rgba.data());
            ++frames;
        }
    }
    // Seconds of video per second of work.
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / kFrameRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndConvert)->Unit(benchmark::kMillisecond);

void BM_ShowNewFrame(benchmark::State& state) {
    VideoFrameStream stream(std::make_unique<VideoDecoder>(Clip()), kFrames, true);
    stream.Start(0);
    auto texture = std::make_shared<Texture2D>(kWidth, kHeight);
    auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
    int64_t sequence = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (!stream.HasFrame(sequence)) {
            std::this_thread::yield();
        }
        state.ResumeTiming();
        auto frame = stream.Take(sequence);
        texture->SetPixels(std::move(frame->rgba));
        Graphics::Blit(texture, target);
        ++sequence;
    }
}
BENCHMARK(BM_ShowNewFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
