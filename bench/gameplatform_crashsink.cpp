// What the crash-report sink adds to a log line: the line's cost with and without the sink attached. The sink
// only tests the level and, for an error line, takes a short lock (the sending is the worker's).
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "platform/gameplatform/CrashReports.h"

namespace {

void LogLines(benchmark::State& state, Engine::LogType type, bool withSink) {
    Engine::Debug::SetEchoToStderr(false);
    if (withSink) {
        GamePlatform::CrashReports::Init({});
    }
    for (auto _ : state) {
        Engine::Debug::Write(type, "a line of the game's log, of an ordinary length for one");
    }
    Engine::Debug::SetEchoToStderr(true);
}

void BM_InfoLine(benchmark::State& state) {
    LogLines(state, Engine::LogType::Log, false);
}
void BM_InfoLineWithCrashSink(benchmark::State& state) {
    LogLines(state, Engine::LogType::Log, true);
}
void BM_ErrorLine(benchmark::State& state) {
    LogLines(state, Engine::LogType::Error, false);
}
// Past the first ten, error lines are over the minute's limit: what a burst of errors costs the caller.
void BM_ErrorLineWithCrashSink(benchmark::State& state) {
    LogLines(state, Engine::LogType::Error, true);
}

BENCHMARK(BM_InfoLine);
BENCHMARK(BM_InfoLineWithCrashSink);
BENCHMARK(BM_ErrorLine);
BENCHMARK(BM_ErrorLineWithCrashSink);

} // namespace

BENCHMARK_MAIN();
