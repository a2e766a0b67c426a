#pragma once

#include <optional>
#include <thread>

namespace Tolvex::Common::Utils {

// The program's main thread, recorded at start-up (during static initialisation, on the thread that runs main,
// before any scene exists), and a test whether the caller runs on it.
class ThreadUtil {
public:
    static std::optional<std::thread::id> MainThread();
    static bool IsCurrentMainThread();

private:
    struct StartupHook;
    static StartupHook _startupHook;
    static void FindEngineMainThread();
    static std::optional<std::thread::id>& MainThreadSlot();
};

} // namespace Tolvex::Common::Utils
