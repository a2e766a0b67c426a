/*
 * Records the id of the thread that runs the static initialisers and compares callers with it. The
 * constructor of _startupHook fills the slot, and both queries read it from there.
 */
#include "common/utils/ThreadUtil.h"

namespace Tolvex::Common::Utils {

struct ThreadUtil::StartupHook {
    StartupHook() { ThreadUtil::FindEngineMainThread(); }
};

// Runs with the static initialisers, on the main thread, before main.
ThreadUtil::StartupHook ThreadUtil::_startupHook;

std::optional<std::thread::id>& ThreadUtil::MainThreadSlot() {
    // A local static is built at first use, so the hook can write it whatever the order of static
    // initialisation.
    static std::optional<std::thread::id> mainThread;
    return mainThread;
}

void ThreadUtil::FindEngineMainThread() {
    MainThreadSlot() = std::this_thread::get_id();
}

std::optional<std::thread::id> ThreadUtil::MainThread() {
    return MainThreadSlot();
}

bool ThreadUtil::IsCurrentMainThread() {
    // The slot is empty until the hook has run; a caller before that gets false.
    const auto& main = MainThreadSlot();
    return main.has_value() && *main == std::this_thread::get_id();
}

} // namespace Tolvex::Common::Utils
