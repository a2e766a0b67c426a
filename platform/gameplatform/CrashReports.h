#pragma once

#include "engine/core/Debug.h"

namespace GamePlatform {

struct CrashReportConfig {
    // Lines of this level and above are reported.
    Engine::LogType reportFrom = Engine::LogType::Error;
    // This client never ends the app after a report.
    bool quitAfterReport = false;
};

// Crash reports: a sink on the engine's log hands every error line to a worker thread, which sends it to the
// platform, at most kReportsPerMinute a minute (the rest are dropped). The calling thread does no network or file
// work; a failed send logs one warning, never an error.
class CrashReports {
public:
    static constexpr int kReportsPerMinute = 10;

    // Sets the configuration; the first call attaches the sink and starts the worker (later calls only replace the
    // configuration).
    static void Init(const CrashReportConfig& config);
    static bool IsInited();
    // Reports sent and failed so far, and whether the worker has nothing left to do (tests).
    static int SentCount();
    static int FailedCount();
    static bool IsIdle();
};

} // namespace GamePlatform
