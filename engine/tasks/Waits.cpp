/*
 * Suspends coroutines until a later frame or until a predicate gives the wanted value, by posting
 * entries that own the coroutine to the main thread's queue. A throwing predicate also ends the
 * wait: its exception is stored in the awaiter and rethrown inside the waiting coroutine.
 */
#include "engine/tasks/Waits.h"

#include <memory>

#include "engine/tasks/MainThread.h"
#include "engine/tasks/detail/TaskState.h"
#include "engine/time/Time.h"

namespace Engine::detail {
namespace {

class NextFrameWork final : public PendingWork {
public:
    NextFrameWork(std::coroutine_handle<> handle, int frame) : _coroutine(handle), _frame(frame) {}
    bool Poll() override {
        // Suspended in frame 10, the coroutine stays queued however often it is polled in that
        // frame and resumes at the first poll in frame 11.
        if (Time::frameCount() <= _frame) {
            return false;
        }
        _coroutine.Resume();
        return true;
    }

private:
    OwnedCoroutine _coroutine;
    int _frame;
};

class PredicateWork final : public PendingWork {
public:
    PredicateWork(std::coroutine_handle<> handle, std::function<bool()>* predicate, bool until,
                  std::exception_ptr* error)
        : _coroutine(handle), _predicate(predicate), _until(until), _error(error) {}
    bool Poll() override {
        // The predicate and the error slot live in the awaiter, inside the suspended frame this entry owns.
        try {
            if ((*_predicate)() != _until) {
                return false;
            }
        } catch (...) {
            *_error = std::current_exception();
        }
        // Resuming may run the coroutine to its end and free its frame, so the predicate and error
        // pointers must not be used after this.
        _coroutine.Resume();
        return true;
    }

private:
    OwnedCoroutine _coroutine;
    std::function<bool()>* _predicate;
    bool _until;
    std::exception_ptr* _error;
};

} // namespace

void NextFrameAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
    MainThread::PostWork(std::make_unique<NextFrameWork>(awaiting, Time::frameCount()));
}

bool PredicateAwaiter::await_ready() {
    if (!_predicate) {
        return true;
    }
    // Off the main thread the predicate is not called here; the posted entry evaluates it instead.
    if (!MainThread::IsMainThread()) {
        return false;
    }
    try {
        return _predicate() == _until;
    } catch (...) {
        _error = std::current_exception();
        return true;
    }
}

void PredicateAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
    MainThread::PostWork(std::make_unique<PredicateWork>(awaiting, &_predicate, _until, &_error));
}

void PredicateAwaiter::await_resume() const {
    if (_error) {
        std::rethrow_exception(_error);
    }
}

} // namespace Engine::detail
