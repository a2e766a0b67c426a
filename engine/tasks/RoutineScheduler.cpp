#include "engine/tasks/RoutineScheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/tasks/detail/TaskState.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

using Kind = detail::RoutineWait::Kind;

// Deadlines this close count as reached (see Delay).
constexpr double kDeadlineSlack = 1e-6;

struct Record {
    uint64_t id = 0;
    Ref<Object> owner;
    const Object* ownerKey = nullptr; // compared only, never read: the owner may be gone
    Routine routine;
    detail::RoutineRun run;
    int lastStepFrame = -1;
    int lastEndFrame = -1;
    bool running = false;
    bool finished = false;
};

struct SchedulerState {
    std::vector<std::unique_ptr<Record>> records;
    uint64_t nextId = 1;
    int busy = 0; // > 0 while records are being walked or changed: finished ones are removed afterwards
};

// Never destroyed, like the main thread's queue: routines left at exit stay reachable.
SchedulerState& State() {
    static SchedulerState& state = StaticReset::MakeState<SchedulerState>(
        "Engine::RoutineScheduler", [](SchedulerState&) { RoutineScheduler::Clear(); });
    return state;
}

// Keeps the record list stable while it is walked; removes finished records once the outermost walk ends.
class BusyScope {
public:
    BusyScope() { ++State().busy; }
    ~BusyScope() {
        auto& s = State();
        if (--s.busy == 0) {
            std::erase_if(s.records, [](const std::unique_ptr<Record>& r) { return r->finished && !r->running; });
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Ends a routine. Its frame is destroyed at once, unless it is running right now (it stopped itself, or its owner
// was destroyed by its own step): then it goes when that step returns.
void Finish(Record& record) {
    record.finished = true;
    if (!record.running) {
        Routine dropped = std::move(record.routine);
        record.run = {};
        // `dropped` goes here; its destructors may start or stop other routines, which the busy scope allows.
    }
}

void Resume(Record& record) {
    std::coroutine_handle<> current = record.run.current;
    record.run.wait = {};
    record.running = true;
    current.resume();
    record.running = false;
    if (record.routine.IsDone()) {
        std::exception_ptr error = detail::RoutineAccess::ExceptionOf(record.routine);
        Finish(record);
        detail::LogTaskException(error);
    } else if (record.finished) {
        Finish(record);
    }
}

bool OwnerGone(const Record& record) {
    return record.owner.IsDestroyed();
}

bool ReadyInStep(Record& record, int frame) {
    const detail::RoutineWait& wait = record.run.wait;
    switch (wait.kind) {
    case Kind::None:
        return true;
    case Kind::NextFrame:
        return frame > wait.frame;
    case Kind::EndOfFrame:
        return false;
    case Kind::Seconds:
        return Time::timeAsDouble() + kDeadlineSlack >= wait.deadline;
    case Kind::Realtime:
        return Time::realtimeSinceStartup() + kDeadlineSlack >= wait.deadline;
    case Kind::Until:
        return !wait.predicate || wait.predicate();
    case Kind::While:
        return !wait.predicate || !wait.predicate();
    }
    return true;
}

// One phase's walk: every routine that is neither finished nor running right now; those whose owner is gone are
// finished instead of visited. The list may grow during the walk.
template <class Visit> void ForEachLive(Visit visit) {
    BusyScope busy;
    auto& records = State().records;
    for (size_t i = 0; i < records.size(); ++i) {
        Record& r = *records[i];
        if (r.finished || r.running) {
            continue;
        }
        if (OwnerGone(r)) {
            Finish(r);
            continue;
        }
        visit(r);
    }
}

} // namespace

RoutineHandle RoutineScheduler::Start(Ref<Object> owner, Routine routine) {
    if (!routine.IsValid() || routine.IsDone() || owner.IsDestroyed()) {
        return {};
    }
    auto& s = State();
    BusyScope busy;
    auto record = std::make_unique<Record>();
    Record& r = *record;
    r.id = s.nextId++;
    r.ownerKey = owner.get();
    r.owner = std::move(owner);
    r.routine = std::move(routine);
    detail::RoutineAccess::Bind(r.routine, &r.run);
    r.run.current = detail::RoutineAccess::HandleOf(r.routine);
    r.lastStepFrame = Time::frameCount();
    s.records.push_back(std::move(record));
    RoutineHandle handle{r.id};
    Resume(r);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) {
        return;
    }
    BusyScope busy;
    for (auto& record : State().records) {
        if (record->id == handle.id && !record->finished) {
            Finish(*record);
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Object* owner) {
    BusyScope busy;
    auto& records = State().records;
    for (size_t i = 0; i < records.size(); ++i) {
        Record& r = *records[i];
        if (!r.finished && r.ownerKey == owner) {
            Finish(r);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    for (auto& record : State().records) {
        if (record->id == handle.id) {
            return !record->finished;
        }
    }
    return false;
}

size_t RoutineScheduler::Count() {
    size_t count = 0;
    for (auto& record : State().records) {
        count += record->finished ? 0 : 1;
    }
    return count;
}

void RoutineScheduler::Step() {
    int frame = Time::frameCount();
    // Routines started during the walk are appended and skipped: they ran when they were started.
    ForEachLive([frame](Record& r) {
        if (r.lastStepFrame >= frame) {
            return;
        }
        bool ready = false;
        try {
            ready = ReadyInStep(r, frame);
        } catch (...) {
            Finish(r);
            detail::LogTaskException(std::current_exception());
            return;
        }
        if (ready) {
            r.lastStepFrame = frame;
            Resume(r);
        }
    });
}

void RoutineScheduler::StepEndOfFrame() {
    int frame = Time::frameCount();
    ForEachLive([frame](Record& r) {
        if (r.run.wait.kind != Kind::EndOfFrame || r.lastEndFrame >= frame) {
            return;
        }
        r.lastEndFrame = frame;
        Resume(r);
    });
}

void RoutineScheduler::Clear() {
    BusyScope busy;
    auto& records = State().records;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i]->finished) {
            Finish(*records[i]);
        }
    }
}

} // namespace Engine
