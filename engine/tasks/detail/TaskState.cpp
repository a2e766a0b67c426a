/*
 * Implements the hand-over between the code that finishes a task and the code that waits for it,
 * with one atomic list head as the meeting point. The producer first records an outcome in plain
 * fields, then Complete publishes it and runs the waiting list, while Abandon deletes the list
 * without running it. AddContinuation either links a waiter in or reports which marker got there
 * first. A fault that nobody observed is logged when the state is destroyed.
 */
#include "engine/tasks/detail/TaskState.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Engine::detail {
namespace {

// Never run: only their addresses mark the two final states of a continuation list.
class MarkerContinuation final : public Continuation {
public:
    void Run(TaskStateBase&) noexcept override {}
};

MarkerContinuation gCompleted;
MarkerContinuation gAbandoned;

void DeleteList(Continuation* list) {
    while (list != nullptr) {
        Continuation* next = list->next;
        delete list;
        list = next;
    }
}

} // namespace

void LogTaskException(const std::exception_ptr& exception) {
    if (!exception) {
        return;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::string_view("Unknown exception"));
    }
}

bool IsCancellation(const std::exception_ptr& exception) {
    if (!exception) {
        return false;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

Continuation* TaskStateBase::CompletedMarker() {
    return &gCompleted;
}
Continuation* TaskStateBase::AbandonedMarker() {
    return &gAbandoned;
}

TaskStateBase::~TaskStateBase() {
    Continuation* head = _head.load(std::memory_order_acquire);
    if (head != CompletedMarker() && head != AbandonedMarker()) {
        DeleteList(head);
    }
    // A canceled task has the status Canceled, not Faulted, so it ends here without a log entry
    // even if nobody looked at it.
    if (_status.load(std::memory_order_acquire) == Status::Faulted && !_observed.load(std::memory_order_relaxed)) {
        LogTaskException(_exception);
    }
}

TaskStateBase::AddResult TaskStateBase::AddContinuation(std::unique_ptr<Continuation>& continuation) {
    Continuation* head = _head.load(std::memory_order_acquire);
    for (;;) {
        if (head == CompletedMarker()) {
            return AddResult::Completed;
        }
        if (head == AbandonedMarker()) {
            return AddResult::Abandoned;
        }
        // The link is set before the exchange, since another thread may walk the list as soon as
        // the head changes. A failed exchange reloads head, so the loop tests both markers again
        // before it retries.
        continuation->next = head;
        if (_head.compare_exchange_weak(head, continuation.get(), std::memory_order_acq_rel,
                                        std::memory_order_acquire)) {
            continuation.release();
            return AddResult::Added;
        }
    }
}

void TaskStateBase::SetException(std::exception_ptr exception) {
    _pending = IsCancellation(exception) ? Status::Canceled : Status::Faulted;
    _exception = std::move(exception);
}

void TaskStateBase::Complete() {
    // The status is stored before the marker goes in, so a thread that sees the completed marker
    // also sees the final status and exception.
    _status.store(_pending, std::memory_order_release);
    Continuation* list = _head.exchange(CompletedMarker(), std::memory_order_acq_rel);
    // The list is newest first; run the oldest first.
    Continuation* ordered = nullptr;
    while (list != nullptr) {
        Continuation* next = list->next;
        list->next = ordered;
        ordered = list;
        list = next;
    }
    while (ordered != nullptr) {
        std::unique_ptr<Continuation> current(ordered);
        // The next link is read before Run, because current is deleted at the end of this pass.
        ordered = ordered->next;
        current->Run(*this);
    }
}

void TaskStateBase::Abandon() {
    Continuation* list = _head.load(std::memory_order_acquire);
    do {
        if (list == CompletedMarker() || list == AbandonedMarker()) {
            return;
        }
    } while (
        !_head.compare_exchange_weak(list, AbandonedMarker(), std::memory_order_acq_rel, std::memory_order_acquire));
    DeleteList(list);
}

void TaskStateBase::ThrowIfFailed() const {
    MarkObserved();
    if (_exception) {
        std::rethrow_exception(_exception);
    }
}

} // namespace Engine::detail
