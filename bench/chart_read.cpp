// Cost of reading a dense chart in the stored current format, beside a plain split of the same text.
//
// The chart: 64 tracks, 50,000 notes, and on every track 12 event layers of 200 events each (layer k holds events
// of kind k), three tempo sections and a camera. Reading should cost at most 2.5 times the split of the text into
// lines and of each line into its fields, the work any line reader does before it reads a number.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "data/chart/ChartUtility.h"
#include "services/utils/tools/StringHelper.h"

namespace {

using ORVANE::Utils::ChartUtility;
using ORVANE::Utils::Tools::StringHelper;

constexpr int kTracks = 64;
constexpr int kNotes = 50000;
constexpr int kLayers = 12;
constexpr int kEventsPerLayer = 200;

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

const std::string& DenseChart() {
    static const std::string stored = [] {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> type(0, 4);
        std::uniform_real_distribution<double> unit(0, 1);
        std::string text = "#4\n! 35\n@,? " + std::to_string(kNotes) + "\n^? 3\n^ 0 128\n^ 256 170.5\n^ 512 96\n";
        text += ":? " + std::to_string(kTracks) + "\n";
        for (int t = 0; t < kTracks; ++t) {
            text += ": " + std::to_string(t) + " -1 -1 0 -1 " + (t % 8 == 0 ? "1" : "0") + " 0\n";
        }
        for (int t = 0; t < kTracks; ++t) {
            const int notes = kNotes / kTracks + (t < kNotes % kTracks ? 1 : 0);
            text += ",? " + std::to_string(t) + " " + std::to_string(notes) + "\n";
            for (int n = 0; n < notes; ++n) {
                const int kind = type(rng);
                const double beat = static_cast<double>(n) * 0.75 + unit(rng) * 0.5;
                text += ", " + std::to_string(t) + " " + std::to_string(kind) + " " + Number(beat) + " " +
                        (kind == 3 ? Number(1 + unit(rng) * 2) : std::string("0")) + " " +
                        (kind == 2 ? std::to_string(n / 2) + " " + std::to_string(n % 2) : std::string("0 0")) +
                        " 1 1 0 -1 0 " + Number(unit(rng) - 0.5) + " 0\n";
            }
            text += "[? " + std::to_string(t) + " " + std::to_string(kLayers) + "\n";
            for (int l = 0; l < kLayers; ++l) {
                text += "]? " + std::to_string(t) + " " + std::to_string(l) + " " + std::to_string(l) + " " +
                        std::to_string(kEventsPerLayer) + "\n";
                for (int e = 0; e < kEventsPerLayer; ++e) {
                    const double start = e * 2.5;
                    text += "] " + std::to_string(t) + " " + std::to_string(l) + " " + std::to_string(l) + " " +
                            Number(start) + " " + Number(start + 2) + " " + Number(unit(rng) * 10 - 5) + " " +
                            Number(unit(rng) * 10 - 5) + " " + std::to_string(e % 31) + " 0 1 -1\n";
                }
            }
        }
        text += "%]? 6 2\n%] 6 0 8 60 70 3 0 1 -1\n%] 6 8 16 70 60 3 0 1 -1\n";
        return ChartUtility::EncodeChartKeyword(text);
    }();
    return stored;
}

void Report(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ReadDenseChart(benchmark::State& state) {
    ORVANE::Utils::ChartReadOptions options;
    options.UsingNoteHighlight = true;
    const std::string& text = DenseChart();
    for (auto _ : state) {
        auto chart = ChartUtility::Read(text, options).Chart;
        if (chart == nullptr) {
            state.SkipWithError("the dense chart did not read");
        }
        benchmark::DoNotOptimize(chart);
    }
    Report(state, text);
}
BENCHMARK(BM_ReadDenseChart)->Unit(benchmark::kMillisecond);

// The baseline: the text cut into lines, and every line into its fields at the spaces.
void BM_SplitLinesAndFields(benchmark::State& state) {
    const std::string& text = DenseChart();
    for (auto _ : state) {
        std::size_t fields = 0;
        for (const std::string& line : StringHelper::FastSplit(text, "\n", false)) {
            fields += StringHelper::FastSplit(line, " ", false).size();
        }
        benchmark::DoNotOptimize(fields);
    }
    Report(state, text);
}
BENCHMARK(BM_SplitLinesAndFields)->Unit(benchmark::kMillisecond);

// The text cut into lines only.
void BM_SplitLines(benchmark::State& state) {
    const std::string& text = DenseChart();
    for (auto _ : state) {
        auto lines = StringHelper::FastSplit(text, "\n", false);
        benchmark::DoNotOptimize(lines);
    }
    Report(state, text);
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
