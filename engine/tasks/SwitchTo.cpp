#include "engine/tasks/SwitchTo.h"

#include <memory>

#include "engine/tasks/MainThread.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/detail/MainThreadResume.h"

namespace Engine::detail {

bool MainThreadSwitch::await_ready() const noexcept {
    return MainThread::IsMainThread();
}

void MainThreadSwitch::await_suspend(std::coroutine_handle<> awaiting) const {
    MainThread::PostWork(std::make_unique<MainThreadResume>(awaiting));
}

void ThreadPoolSwitch::await_suspend(std::coroutine_handle<> awaiting) const {
    // The pool drains everything it was given, so the handle is always resumed.
    ThreadPool::Run([awaiting] { awaiting.resume(); });
}

} // namespace Engine::detail
