/*
 * Validates a chart and throws a FormatException at the first rule it breaks. RequireComplete goes
 * through tempo groups, tracks, layers, camera and storyboards and makes sure that declared slots
 * were filled. RequireBindings reads the tracks without testing them for null, so it has to run
 * after RequireComplete. CountNotesWhenUndeclared is the one function here that changes the chart.
 */
#include "data/chart/ChartCheck.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/chart/ChartNumber.h"
#include "engine/core/Exceptions.h"

namespace ORVANE::Utils {
namespace {

using Data::ChartArray;
using Data::TrackEvent;

[[noreturn]] void Fail(const std::string& message) {
    throw Engine::FormatException(message);
}

template <class T> std::size_t Filled(const std::vector<std::shared_ptr<T>>& slots) {
    std::size_t filled = 0;
    for (const auto& slot : slots) {
        filled += slot != nullptr ? 1 : 0;
    }
    return filled;
}

// Compares the declared size with the number of non-null slots, so that the message can give both
// numbers.
template <class T> void RequireFilled(const std::vector<std::shared_ptr<T>>& slots, const std::string& what) {
    const std::size_t filled = Filled(slots);
    if (filled != slots.size()) {
        Fail(what + ": " + std::to_string(slots.size()) + " declared, " + std::to_string(filled) +
             " given by data lines.");
    }
}

// An absent array passes, because a kind without a header line has declared nothing; an array
// declared with 0 slots passes too.
void RequireFilled(const ChartArray<TrackEvent>* events, const std::string& what) {
    if (events != nullptr && *events) {
        RequireFilled(**events, what);
    }
}

// Follows each track's binding from track to track; a walk that comes back to a track on its own path is a cycle.
template <class Next> void RequireNoCycle(std::size_t count, Next next, const char* kind) {
    // Unseen tracks have not been visited, OnPath marks the walk in progress, and Done marks
    // tracks already known to lead to no cycle. A later walk stops at a Done track, so the total
    // work grows with the number of tracks and not with its square.
    enum : unsigned char { Unseen, OnPath, Done };
    std::vector<unsigned char> state(count, Unseen);
    for (std::size_t start = 0; start < count; ++start) {
        std::size_t k = start;
        while (k < count && state[k] == Unseen) {
            state[k] = OnPath;
            k = next(k);
        }
        // The walk stopped on its own path. With bindings 0 to 1, 1 to 2 and 2 to 1, the walk from
        // 0 marks 0, 1 and 2, comes back to 1 and reports track 1.
        if (k < count && state[k] == OnPath) {
            Fail("The " + std::string(kind) + " bindings of the tracks form a cycle through track " +
                 std::to_string(k) + ".");
        }
        // Walks the same path again to turn OnPath into Done. Marks left as OnPath would make a
        // later walk that joins this path look like a cycle.
        for (k = start; k < count && state[k] == OnPath; k = next(k)) {
            state[k] = Done;
        }
    }
}

} // namespace

void ChartCheck::RequireTempo(float targetBpm) {
    // Written as a negated comparison so that NaN fails here as well; infinity passes this test
    // and is caught by the next one.
    if (!(targetBpm > 0)) {
        Fail("The tempo " + ChartNumber::FormatFloat(targetBpm) + " is not above 0.");
    }
    if (!std::isfinite(targetBpm)) {
        Fail("The tempo " + ChartNumber::FormatFloat(targetBpm) + " is not a finite number.");
    }
}

void ChartCheck::RequireComplete(const Data::ChartData& chart) {
    if (!chart.BpmGroups || chart.BpmGroups->empty()) {
        Fail("The chart has no tempo.");
    }
    // Custom easing curves are left out of these checks, since their slots may stay empty.
    RequireFilled(*chart.BpmGroups, "Tempo groups");
    if (!chart.Tracks) {
        Fail("The chart declares no tracks.");
    }
    const auto& tracks = *chart.Tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string track = "Track " + std::to_string(i);
        if (tracks[i] == nullptr) {
            Fail(track + " is declared but has no track line.");
        }
        if (!tracks[i]->Notes) {
            Fail(track + " has no note array.");
        }
        RequireFilled(*tracks[i]->Notes, track + ", notes");
        if (!tracks[i]->EventLayers) {
            Fail(track + " has no event layers.");
        }
        const auto& layers = *tracks[i]->EventLayers;
        for (std::size_t l = 0; l < layers.size(); ++l) {
            const std::string layer = track + ", layer " + std::to_string(l);
            if (layers[l] == nullptr) {
                Fail(layer + " is declared but has no events.");
            }
            for (int kind = 0; kind < Data::EventLayerData::EventRange; ++kind) {
                RequireFilled(layers[l]->GetEventByIndex(kind), layer + ", event kind " + std::to_string(kind));
            }
        }
    }
    for (int kind = 0; kind < Data::CameraData::EventRange; ++kind) {
        RequireFilled(chart.Camera.GetEventByIndex(kind), "Camera, event kind " + std::to_string(kind));
    }
    for (std::size_t s = 0; s < chart.Storyboards.size(); ++s) {
        const std::string storyboard = "Storyboard " + std::to_string(s);
        if (chart.Storyboards[s] == nullptr) {
            Fail(storyboard + " is declared but has no storyboard line.");
        }
        for (int kind = 0; kind < Data::StoryboardData::EventRange; ++kind) {
            RequireFilled(chart.Storyboards[s]->GetEventByIndex(kind),
                          storyboard + ", event kind " + std::to_string(kind));
        }
    }
}

void ChartCheck::RequireBindings(const Data::ChartData& chart) {
    if (!chart.Tracks) {
        return;
    }
    const auto& tracks = *chart.Tracks;
    const std::size_t count = tracks.size();
    // With 4 tracks, index 3 passes and index 4 fails. The sign is tested first because a negative
    // index cast to size_t would become a huge number.
    const auto require = [count](int index, const std::string& who, const char* kind) {
        if (index >= 0 && static_cast<std::size_t>(index) >= count) {
            Fail(who + " has a " + kind + " binding to track " + std::to_string(index) + ", but the chart has " +
                 std::to_string(count) + " tracks.");
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::string who = "Track " + std::to_string(i);
        require(tracks[i]->BindingMovementIndex, who, "movement");
        require(tracks[i]->BindingEventIndex, who, "event");
        require(tracks[i]->BindingJudgementIndex, who, "judgement");
    }
    require(chart.Camera.BindingMovementIndex, "The camera", "movement");
    // A negative index ends a walk: next() gives `count`, which lies outside the tracks.
    const auto follow = [&tracks, count](int Data::TrackData::*member) {
        return [&tracks, count, member](std::size_t k) {
            const int next = (*tracks[k]).*member;
            return next < 0 ? count : static_cast<std::size_t>(next);
        };
    };
    // Event bindings are checked for range above but are not walked for cycles.
    RequireNoCycle(count, follow(&Data::TrackData::BindingMovementIndex), "movement");
    RequireNoCycle(count, follow(&Data::TrackData::BindingJudgementIndex), "judgement");
}

// A positive declared count is kept as it stands, even if it differs from the notes present. Null
// tracks, absent note arrays and null notes are skipped, so this function does not depend on
// RequireComplete.
void ChartCheck::CountNotesWhenUndeclared(Data::ChartData& chart) {
    if (chart.NoteCount > 0 || !chart.Tracks) {
        return;
    }
    int real = 0;
    for (const auto& track : *chart.Tracks) {
        if (track == nullptr || !track->Notes) {
            continue;
        }
        for (const auto& note : *track->Notes) {
            if (note != nullptr && !note->IsFake()) {
                ++real;
            }
        }
    }
    chart.NoteCount = real;
}

} // namespace ORVANE::Utils
