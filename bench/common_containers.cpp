// Speed of the common containers on the audio engine's hot paths: the sequencer's heap of playing sounds, the clip
// cache's LRU refresh and eviction, ordered insertion into a sample track and the Hibbard Shell sort.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "common/algorithm/CollectionsExtension.h"
#include "common/algorithm/PriorityQueue.h"
#include "common/algorithm/QueueLRU.h"
#include "common/algorithm/ShellSort.h"

using namespace Tolvex::Common::Algorithm;

namespace {

std::vector<double> RandomTimes(std::size_t n) {
    // The fixed seed gives the same values on every run, so timings of different builds compare
    // the same work.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> time(0.0, 300.0);
    std::vector<double> values(n);
    for (double& v : values) {
        v = time(random);
    }
    return values;
}

void PriorityQueuePushPop(benchmark::State& state) {
    const auto values = RandomTimes(static_cast<std::size_t>(state.range(0)));
    // Built once, outside the timed loop. Every round drains it completely, so the next one starts
    // empty again. One item in the reported rate is a push together with its pop.
    PriorityQueue<double> queue(static_cast<std::int32_t>(values.size()));
    for (auto _ : state) {
        for (double v : values) {
            queue.Push(v);
        }
        while (queue.HasNext()) {
            benchmark::DoNotOptimize(queue.Pop());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PriorityQueuePushPop)->Arg(64)->Arg(4096);

void QueueLRUSteadyState(benchmark::State& state) {
    const int limit = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    // Twice as many keys as the queue may hold, so that it has to evict. They are built up front
    // to keep string building out of the timing.
    for (int i = 0; i < limit * 2; ++i) {
        keys.push_back("Levels/Main/L" + std::to_string(i) + "/Music");
    }
    QueueLRU<std::string> queue(limit);
    std::size_t next = 0;
    for (auto _ : state) {
        queue.Enqueue(keys[next]);
        // Once the queue is full, adding a new key brings it to limit + 1, and one removal takes
        // it back to the limit.
        if (queue.Count() > limit) {
            benchmark::DoNotOptimize(queue.Dequeue());
        }
        // Steps of 7 visit the keys out of order: with 32 keys 0, 7, 14, 21, 28, 3 and so on. As 7
        // shares no factor with 32 or 512, all keys come up before one repeats; a key count
        // divisible by 7 would reach only a seventh of them.
        next = (next + 7) % keys.size();
    }
}
BENCHMARK(QueueLRUSteadyState)->Arg(16)->Arg(256);

void OrderedInsertAfterEqual(benchmark::State& state) {
    const auto values = RandomTimes(static_cast<std::size_t>(state.range(0)));
    std::vector<double> list;
    list.reserve(values.size());
    for (auto _ : state) {
        // Clearing keeps the reserved capacity, so the timing covers finding the place and
        // shifting elements, not growing the vector.
        list.clear();
        for (double v : values) {
            CollectionsExtension::OrderedInsert(list, v);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OrderedInsertAfterEqual)->Arg(256)->Arg(4096);

void ShellSortHibbard(benchmark::State& state) {
    const auto values = RandomTimes(static_cast<std::size_t>(state.range(0)));
    std::vector<double> list;
    for (auto _ : state) {
        // The sort works in place, so each round needs the unsorted values back. This copy is part
        // of the measured time.
        list = values;
        ShellSort::Hibbard(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ShellSortHibbard)->Arg(256)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
