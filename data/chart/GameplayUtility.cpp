/*
 * Converts between beats and song seconds over a tempo map, measures distance inside a speed
 * segment and samples event arrays at a song time. Init has to run before the two conversions,
 * because they rely on its sorted order and on the start times it stores in Duration. Both find
 * their group with LastBelow and extrapolate from it. GetValueFromTrackEvent runs the same search
 * on StartTime, then passes the event it found to one of the GetValueFromTimeAndValue overloads.
 * An unfilled slot met on the way becomes an engine exception in Slot.
 */
#include "data/chart/GameplayUtility.h"

#include <memory>
#include <string>
#include <vector>

#include "data/chart/ChartData.h"
#include "data/levels/LevelData.h"
#include "engine/core/Exceptions.h"
#include "gameplay/managers/LevelManager.h"
#include "services/utils/Utility.h"

namespace ORVANE::Utils {
namespace {

using Data::BpmGroup;
using Data::ChartArray;
using Data::TrackEvent;

// The result refers to the vector inside `array`, so it must not outlive it.
template <class T> const std::vector<std::shared_ptr<T>>& Present(const ChartArray<T>& array, const char* what) {
    if (!array) {
        throw Engine::NullReferenceException(std::string(what) + " is absent.");
    }
    return *array;
}

// Only the pointer is checked, not the index: callers must pass an index below the array's size.
template <class T> T& Slot(const std::vector<std::shared_ptr<T>>& array, std::size_t index, const char* what) {
    T* item = array[index].get();
    if (item == nullptr) {
        throw Engine::NullReferenceException(std::string(what) + " slot " + std::to_string(index) + " is not filled.");
    }
    return *item;
}

// Tests for emptiness first because Slot would read past the end of an empty array.
template <class T> T& First(const std::vector<std::shared_ptr<T>>& array, const char* what) {
    if (array.empty()) {
        throw Engine::IndexOutOfRangeException(std::string(what) + " is empty.");
    }
    return Slot(array, 0, what);
}

// The greatest index whose key is strictly below `value`, or 0 when none is. Comparisons with NaN are false, so a
// NaN key or value ends the search like any other.
template <class T, class Key>
std::size_t LastBelow(const std::vector<std::shared_ptr<T>>& array, float value, Key key, const char* what) {
    std::size_t low = 0, high = array.size(); // the answer lies in [low, high): keys before `low` are below
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        // Strictly below, so a key equal to `value` is not chosen. With keys 0, 4, 8 and value 4,
        // mid 1 fails and sets high to 1, mid 0 passes and sets low to 1, and the result is index
        // 0.
        if (key(Slot(array, mid, what)) < value) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    // `low` is now the number of keys below `value`; the test for 0 keeps the unsigned subtraction
    // from wrapping.
    return low == 0 ? 0 : low - 1;
}

constexpr const char* kTempo = "The tempo map";
constexpr const char* kEvents = "The event array";

} // namespace

void GameplayUtility::Init(ChartArray<BpmGroup>& bpmGroups) {
    if (!bpmGroups) {
        throw Engine::NullReferenceException("The tempo map is absent.");
    }
    auto& groups = *bpmGroups;
    // Sorting comes first: the group to be moved to beat 0 must be the earliest one, and the loop
    // below adds up neighbours.
    Utility::FastSort(groups);
    BpmGroup& first = First(groups, kTempo);
    first.ChangeBeat = 0;
    first.Duration = 0;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        const BpmGroup& previous = Slot(groups, i - 1, kTempo);
        BpmGroup& current = Slot(groups, i, kTempo);
        // 60 / TargetBpm is the seconds per beat, and `previous` was completed one pass earlier.
        // With 120 BPM from beat 0, 60 BPM from beat 8 and a third group at beat 12, the start
        // times are 0, 8 * 0.5 = 4 and 4 + 4 * 1 = 8.
        current.Duration = previous.Duration + (current.ChangeBeat - previous.ChangeBeat) * (60 / previous.TargetBpm);
    }
}

float GameplayUtility::GetTimeFromBeat(float beat, const ChartArray<BpmGroup>& bpm) {
    const auto& groups = Present(bpm, kTempo);
    const BpmGroup& first = First(groups, kTempo);
    // After Init this means a negative beat, and the time is negative too: beat -2 at 120 BPM
    // gives -1 second.
    if (beat < first.ChangeBeat) {
        return (60 / first.TargetBpm) * beat;
    }
    // A beat exactly on a tempo change is reckoned from the group before it. Init makes both
    // groups agree there, apart from rounding.
    const BpmGroup& g = Slot(groups,
                             LastBelow(
                                 groups, beat, [](const BpmGroup& x) { return x.ChangeBeat; }, kTempo),
                             kTempo);
    // For 120 BPM from beat 0 and 60 BPM from beat 8, beat 10 gives 4 + (10 - 8) * 1 = 6 seconds.
    return g.Duration + (beat - g.ChangeBeat) * (60 / g.TargetBpm);
}

float GameplayUtility::GetBeatFromTime(float time, const ChartArray<BpmGroup>& bpm) {
    const auto& groups = Present(bpm, kTempo);
    const BpmGroup& first = First(groups, kTempo);
    if (time < first.Duration) {
        return time / (60 / first.TargetBpm);
    }
    // Searching on Duration needs it to rise along with ChangeBeat, which holds while the tempos
    // are positive.
    const BpmGroup& g = Slot(groups,
                             LastBelow(
                                 groups, time, [](const BpmGroup& x) { return x.Duration; }, kTempo),
                             kTempo);
    return g.ChangeBeat + (time - g.Duration) / (60 / g.TargetBpm);
}

// Uses EasingType over the whole curve; the event's StartRange, EndRange and CustomEasingIndex
// play no part here.
float GameplayUtility::CalculateDistance(float time, const TrackEvent& s) {
    float v;
    if (time <= s.StartTime) {
        v = s.StartValue;
    } else if (time >= s.EndTime) {
        v = s.EndValue;
    } else {
        const float length = s.EndTime - s.StartTime;
        // A NaN time fails both tests above, so this branch can be reached with a length of zero
        // or less.
        const float e = length <= 0 ? 0 : EaseUtility::Evaluate(s.EasingType, time - s.StartTime, length);
        v = s.StartValue + (s.EndValue - s.StartValue) * e;
    }
    // For a segment from 0 to 2 seconds with speed 1 rising to 3, an eased speed of 2 at time 1
    // gives 1 * (1 + 2) * 0.5 = 1.5. At time 3 the speed stays 3 and the result is 3 * (1 + 3) *
    // 0.5 = 6.
    return (time - s.StartTime) * (s.StartValue + v) * 0.5f;
}

// Takes the result of a GetEventByIndex call directly, including the nullptr for an unknown kind.
float GameplayUtility::GetValueFromTrackEvent(float now, const ChartArray<TrackEvent>* events, float defaultValue) {
    return events == nullptr ? defaultValue : GetValueFromTrackEvent(now, *events, defaultValue);
}

float GameplayUtility::GetValueFromTrackEvent(float now, const ChartArray<TrackEvent>& events, float defaultValue) {
    // Past this point there is at least one slot, which `size() - 1` and the search result depend
    // on.
    if (IsNullOrEmpty(events)) {
        return defaultValue;
    }
    const auto& array = *events;
    const TrackEvent& first = Slot(array, 0, kEvents);
    if (now < first.StartTime) {
        return first.StartValue;
    }
    const TrackEvent& last = Slot(array, array.size() - 1, kEvents);
    if (now > last.EndTime) {
        return last.EndValue;
    }
    // In a gap the earlier event is still the one found, so its end holds. With events over 0 to 1
    // and 2 to 3, both 1.5 and exactly 2 select the first event.
    const TrackEvent& e = Slot(array,
                               LastBelow(
                                   array, now, [](const TrackEvent& x) { return x.StartTime; }, kEvents),
                               kEvents);
    // The sign is tested before the cast, since a negative index would turn into a huge
    // std::size_t.
    if (e.CustomEasingIndex >= 0) {
        const auto& level = Gameplay::Managers::LevelManager::LevelData();
        if (level == nullptr || level->UsingChart == nullptr) {
            throw Engine::NullReferenceException(
                "An event names a custom easing curve, but no level or no chart is in use.");
        }
        const auto& curves = level->UsingChart->CustomEasings;
        const auto index = static_cast<std::size_t>(e.CustomEasingIndex);
        // An index past the end, or naming a slot the chart declared but never filled, falls back to EasingType.
        if (index < curves.size() && curves[index] != nullptr) {
            return GetValueFromTimeAndValue(now, e.StartTime, e.EndTime, e.StartValue, e.EndValue, *curves[index]);
        }
    }
    return GetValueFromTimeAndValue(now, e.StartTime, e.EndTime, e.StartValue, e.EndValue, e.EasingType, e.StartRange,
                                    e.EndRange);
}

float GameplayUtility::GetValueFromTimeAndValue(float now, float startTime, float endTime, float startValue,
                                                float endValue, const Data::CustomEasingData& data) {
    float p;
    // The curve is asked even at the ends, so a curve that does not give 0 at progress 0 shifts
    // the result away from startValue.
    if (now <= startTime) {
        p = data.Evaluate(0);
    } else if (now >= endTime) {
        p = data.Evaluate(1);
    } else {
        p = data.Evaluate(now - startTime, endTime - startTime);
    }
    return (endValue - startValue) * p + startValue;
}

float GameplayUtility::GetValueFromTimeAndValue(float now, float startTime, float endTime, float startValue,
                                                float endValue, EaseUtility::Ease ease, float startRange,
                                                float endRange) {
    // Tested before the end, so an event of zero length gives startValue at its own time and
    // endValue just after. Both ends return the exact values whatever part of the curve is in use.
    if (now <= startTime) {
        return startValue;
    }
    if (now >= endTime) {
        return endValue;
    }
    return startValue + (endValue - startValue) *
                            EaseUtility::Evaluate(ease, now - startTime, endTime - startTime, startRange, endRange);
}

} // namespace ORVANE::Utils
