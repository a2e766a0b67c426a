/*
 * Parks a coroutine in the main thread's queue until its clock reaches a deadline. The awaiter
 * skips the wait where it can and otherwise posts a DelayWork, which Pump polls and which resumes
 * the coroutine there; a flag in the awaiter carries cancellation back as an exception.
 */
#include "engine/tasks/Delay.h"

#include <coroutine>
#include <memory>

#include "engine/tasks/MainThread.h"
#include "engine/tasks/detail/TaskState.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

// Deadlines this close count as reached, so that a sum of frame steps on a manual clock that lands a hair below the
// exact deadline does not cost a frame.
constexpr double kDeadlineSlack = 1e-6;

double Now(DelayType type) {
    return type == DelayType::Scaled ? Time::timeAsDouble() : Time::realtimeSinceStartup();
}

class DelayWork final : public PendingWork {
public:
    DelayWork(std::coroutine_handle<> handle, DelayType type, double deadline, CancellationToken token, bool* canceled)
        : _coroutine(handle), _type(type), _deadline(deadline), _token(std::move(token)), _canceled(canceled) {}

    bool Poll() override {
        // Checked before the clock, so cancellation wins even when the deadline has passed too.
        // The flag must be set before Resume, which reads it and may end the awaiter's life.
        if (_token.IsCancellationRequested()) {
            *_canceled = true; // in the awaiter, inside the suspended frame
        } else if (Now(_type) + kDeadlineSlack < _deadline) {
            return false;
        }
        _coroutine.Resume();
        return true;
    }

private:
    detail::OwnedCoroutine _coroutine;
    DelayType _type;
    double _deadline;
    CancellationToken _token;
    bool* _canceled;
};

class DelayAwaiter {
public:
    DelayAwaiter(int milliseconds, DelayType type, CancellationToken token)
        : _milliseconds(milliseconds), _type(type), _token(std::move(token)) {}

    bool await_ready() {
        _canceled = _token.IsCancellationRequested();
        // Off the main thread even a zero delay suspends, because the queue is what moves the
        // coroutine over.
        return _canceled || (_milliseconds <= 0 && MainThread::IsMainThread());
    }
    void await_suspend(std::coroutine_handle<> awaiting) {
        // Dividing by 1000.0 keeps fractions: 1500 ms from time 2.0 gives 3.5.
        double deadline = Now(_type) + _milliseconds / 1000.0;
        // Stays last: once posted, the coroutine may resume on another thread and destroy this
        // awaiter.
        MainThread::PostWork(std::make_unique<DelayWork>(awaiting, _type, deadline, _token, &_canceled));
    }
    void await_resume() const {
        if (_canceled) {
            throw OperationCanceledException();
        }
    }

private:
    int _milliseconds;
    DelayType _type;
    CancellationToken _token;
    bool _canceled = false;
};

} // namespace

Task<> Delay(int milliseconds, DelayType type, CancellationToken token) {
    co_await DelayAwaiter(milliseconds, type, std::move(token));
}

} // namespace Engine
