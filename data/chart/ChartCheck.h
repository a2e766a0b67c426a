#pragma once

#include "data/chart/ChartData.h"

namespace ORVANE::Utils {

// The checks both chart readers run before a chart is handed out, so that gameplay never meets a chart it cannot
// play. Each throws Engine::FormatException with a message naming what is wrong.
class ChartCheck {
public:
    // A tempo of 0 or below, infinite or not a number would make every later time infinite, zero or undefined.
    static void RequireTempo(float targetBpm);

    // Tracks present; every declared array filled (custom easing curves may keep empty slots); every track with a
    // note array and event layers; a tempo map with at least one group.
    static void RequireComplete(const Data::ChartData& chart);

    // Every track, camera binding names an existing track; movement and judgement bindings form no cycle (both are
    // followed from track to track). A negative index is no binding. Storyboard bindings outside the tracks are
    // ignored by gameplay and not checked.
    static void RequireBindings(const Data::ChartData& chart);

    // A chart that declares no note count (or 0 or below) gets the number of its notes that are not fake.
    static void CountNotesWhenUndeclared(Data::ChartData& chart);
};

} // namespace ORVANE::Utils
