// The cloud save's payload: building it from a 256 KiB store body and reading it back must each stay within 10 ms
// (an upload and a restore do one each, on the main thread).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Config.h"
#include "engine/core/StaticReset.h"
#include "online/cloudsave/CloudSaveRecord.h"

namespace {

using ORVANE::Global::OrvPrefsData;
using ORVANE::Network::CloudSaveRecord;

// A body of about 256 KiB of JSON, spread over the dictionaries as a long-played store is.
OrvPrefsData Body() {
    Engine::StaticReset::ResetAll();
    Engine::Config::Set("StringKey", "BenchKey01234567");
    Engine::Config::Set("StringIV", "BenchIV012345678");
    OrvPrefsData data = OrvPrefsData::New();
    data.LastSaveDevice = "Bench Desk";
    for (int i = 0; i % 100 != 0 || data.ToJson().size() < 256 * 1024; ++i) {
        const std::string key = "Key_" + std::to_string(i);
        data.IntDict[key] = i;
        data.BoolDict[key] = i % 2 == 0;
        data.FloatDict[key] = static_cast<float>(i) / 7;
        data.StringDict[key] = std::string(64, static_cast<char>('a' + i % 26));
        data.JsonDict[key] = "{\n  \"value\": " + std::to_string(i) + "\n}";
    }
    return data;
}

void BM_BuildPayload(benchmark::State& state) {
    const OrvPrefsData data = Body();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CloudSaveRecord::BuildPayload(data));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.ToJson().size()));
}
BENCHMARK(BM_BuildPayload)->Unit(benchmark::kMillisecond);

void BM_ReadPayload(benchmark::State& state) {
    const std::string payload = CloudSaveRecord::BuildPayload(Body());
    for (auto _ : state) {
        auto body = CloudSaveRecord::ReadPayload(payload);
        if (!body) {
            state.SkipWithError("the payload did not read back");
            break;
        }
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(payload.size()));
}
BENCHMARK(BM_ReadPayload)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
