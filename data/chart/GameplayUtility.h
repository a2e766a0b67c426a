#pragma once

#include <cstddef>
#include <optional>
#include <ranges>

#include "data/chart/BpmGroup.h"
#include "data/chart/ChartArray.h"
#include "data/chart/CustomEasingData.h"
#include "data/chart/EaseUtility.h"
#include "data/chart/TrackEvent.h"

namespace ORVANE::Utils {

// Beats and song seconds over a chart's tempo map, the distance inside one speed segment, and the value of an event
// array at a song time. Everything here runs every frame: lookups are binary searches and nothing allocates.
class GameplayUtility {
public:
    // Completes a tempo map in place: sorted by ChangeBeat, group 0 moved to beat 0 with Duration 0, and each later
    // group's Duration the song time at which it starts. Throws Engine::NullReferenceException for an absent map or
    // an unfilled slot, Engine::IndexOutOfRangeException for an empty one.
    static void Init(Data::ChartArray<Data::BpmGroup>& bpmGroups);

    // Song seconds of a beat; beats before group 0 run at its tempo. Throws as Init for an absent or empty map and for
    // an unfilled slot that the lookup meets.
    static float GetTimeFromBeat(float beat, const Data::ChartArray<Data::BpmGroup>& bpm);
    // Beats of a song time, the inverse on Duration.
    static float GetBeatFromTime(float time, const Data::ChartArray<Data::BpmGroup>& bpm);

    // Distance covered inside one speed segment up to `time`: the trapezoid between the start speed and the eased
    // speed at that time (negative before the segment, still growing past its end).
    static float CalculateDistance(float time, const Data::TrackEvent& speedEvent);

    // The value of a sorted event array at `now`: `defaultValue` for an absent or empty array; the first event's
    // StartValue before it and the last event's EndValue after it; otherwise the event that started last before
    // `now`, eased with the chart's custom curve when its CustomEasingIndex names a filled slot of the curves of the
    // chart in use, else with its EasingType. Reading the curves with no level or no chart in use throws
    // Engine::NullReferenceException; so does an unfilled slot that the lookup meets. A null pointer is an absent
    // array.
    static float GetValueFromTrackEvent(float now, const Data::ChartArray<Data::TrackEvent>& events,
                                        float defaultValue);
    static float GetValueFromTrackEvent(float now, const Data::ChartArray<Data::TrackEvent>* events,
                                        float defaultValue);

    // Interpolation along a custom curve: outside the event the curve's own value at progress 0 or 1 is used.
    static float GetValueFromTimeAndValue(float now, float startTime, float endTime, float startValue, float endValue,
                                          const Data::CustomEasingData& data);
    // Interpolation along a built-in curve on the part [startRange, endRange].
    static float GetValueFromTimeAndValue(float now, float startTime, float endTime, float startValue, float endValue,
                                          EaseUtility::Ease ease, float startRange, float endRange);

    // True for an absent or empty array or list.
    template <class T> static bool IsNullOrEmpty(const std::optional<T>& list) {
        return !list || std::ranges::empty(*list);
    }
    template <class T> static bool IsNullOrEmpty(const T* list) { return list == nullptr || IsNullOrEmpty(*list); }
    template <std::ranges::range T> static bool IsNullOrEmpty(const T& list) { return std::ranges::empty(list); }
};

} // namespace ORVANE::Utils
