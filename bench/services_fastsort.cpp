// Speed of the game's quicksort on the inputs the chart reader and the level list give it.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "services/utils/Utility.h"

namespace {

struct Note {
    float hitTime = 0;
    float holdTime = 0;
    int CompareTo(const Note& other) const {
        if (hitTime != other.hitTime) {
            return hitTime < other.hitTime ? -1 : 1;
        }
        if (holdTime != other.holdTime) {
            return holdTime < other.holdTime ? -1 : 1;
        }
        return 0;
    }
};

std::vector<Note> Notes(int count, bool ordered) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> beat(0, count / 4 + 1);
    std::vector<Note> notes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Charts hold many notes on the same beat.
        notes[static_cast<size_t>(i)].hitTime = ordered ? static_cast<float>(i / 4) : static_cast<float>(beat(rng));
    }
    return notes;
}

void SortNotes(benchmark::State& state, bool ordered) {
    const auto source = Notes(static_cast<int>(state.range(0)), ordered);
    for (auto _ : state) {
        state.PauseTiming();
        auto notes = source;
        state.ResumeTiming();
        ORVANE::Utils::Utility::FastSort(notes);
        benchmark::DoNotOptimize(notes.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_FastSortAlreadyOrdered(benchmark::State& state) {
    SortNotes(state, true);
}
void BM_FastSortShuffled(benchmark::State& state) {
    SortNotes(state, false);
}

void BM_FastSortByFunction(benchmark::State& state) {
    const auto source = Notes(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        auto notes = source;
        state.ResumeTiming();
        ORVANE::Utils::Utility::FastSort(notes, [](const Note& x, const Note& y) { return x.hitTime >= y.hitTime; });
        benchmark::DoNotOptimize(notes.data());
    }
}

} // namespace

// Ordered input used to take quadratic time and one stack frame per element; it is now one linear pass.
BENCHMARK(BM_FastSortAlreadyOrdered)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_FastSortShuffled)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_FastSortByFunction)->Arg(100000);

BENCHMARK_MAIN();
