/*
 * Exercises GameplayUtility, which converts between beats and seconds over a list of tempo groups
 * and reads the value of timed track events. Tempo lists go through Init first, because the
 * conversions use the order and the Duration it writes into the groups. Event lookups pick an
 * event by time, then ease between its two values with an easing kind or with a custom curve.
 * Custom curves come from the chart of the level held by LevelManager, state that is shared
 * between calls and set here through UseCurves. Absent lists, unfilled slots and NaN each have a
 * defined outcome that the tests fix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "data/chart/CustomEasingDataMathExp.h"
#include "data/chart/GameplayUtility.h"
#include "data/levels/LevelData.h"
#include "engine/core/Exceptions.h"
#include "gameplay/managers/LevelManager.h"

using namespace ORVANE::Data;
using ORVANE::Gameplay::Managers::LevelManager;
using ORVANE::Utils::EaseUtility;
using ORVANE::Utils::GameplayUtility;

namespace {

// Takes (beat, bpm) pairs and keeps their order, so a test can hand Init an unsorted list.
// Duration is not set here; Init works it out.
ChartArray<BpmGroup> Tempo(std::initializer_list<std::pair<float, float>> groups) {
    std::vector<std::shared_ptr<BpmGroup>> list;
    for (const auto& [beat, bpm] : groups) {
        auto g = std::make_shared<BpmGroup>();
        g->ChangeBeat = beat;
        g->TargetBpm = bpm;
        list.push_back(std::move(g));
    }
    return list;
}

// A custom index of -1 means no custom curve, so the easing type decides. The sub-range of the
// curve keeps its defaults.
std::shared_ptr<TrackEvent> Event(float start, float end, float from, float to,
                                  EaseUtility::Ease ease = EaseUtility::Ease::Linear, int custom = -1) {
    auto e = std::make_shared<TrackEvent>();
    e->StartTime = start;
    e->EndTime = end;
    e->StartValue = from;
    e->EndValue = to;
    e->EasingType = ease;
    e->CustomEasingIndex = custom;
    return e;
}

// A level in use whose chart has the given custom curves.
void UseCurves(std::vector<std::shared_ptr<CustomEasingData>> curves) {
    auto level = std::make_shared<LevelData>();
    level->UsingChart = std::make_shared<ChartData>();
    level->UsingChart->CustomEasings = std::move(curves);
    // The manager keeps the level after this local pointer is gone, so later lookups find the
    // curves until another level is set.
    LevelManager::SetLevelData(level);
}

std::shared_ptr<CustomEasingData> Sampled(std::vector<float> samples) {
    auto curve = std::make_shared<CustomEasingDataMathExp>();
    curve->CurrentData = std::move(samples);
    return curve;
}

} // namespace

TEST(GameplayUtilityTest, OneTempoConvertsBothWays) {
    auto bpm = Tempo({{0, 120}});
    GameplayUtility::Init(bpm);
    // At 120 bpm a beat lasts 60/120 = 0.5 s. Negative beats and times extend the first tempo
    // backwards instead of stopping at 0.
    EXPECT_EQ(GameplayUtility::GetTimeFromBeat(4, bpm), 2);
    EXPECT_EQ(GameplayUtility::GetTimeFromBeat(-2, bpm), -1);
    EXPECT_EQ(GameplayUtility::GetBeatFromTime(3, bpm), 6);
    EXPECT_EQ(GameplayUtility::GetBeatFromTime(-1, bpm), -2);
}

TEST(GameplayUtilityTest, TempoChangeStartsAtItsDuration) {
    auto bpm = Tempo({{0, 120}, {4, 60}});
    GameplayUtility::Init(bpm);
    // Duration is the time in seconds at which the group starts: 4 beats at 0.5 s. Beat 6 is then
    // 2 + 2 x 1 = 4 s, and the reverse lookup subtracts the same 2 s.
    EXPECT_EQ((*bpm)[1]->Duration, 2);
    EXPECT_EQ(GameplayUtility::GetTimeFromBeat(4, bpm), 2);
    EXPECT_EQ(GameplayUtility::GetTimeFromBeat(6, bpm), 4);
    EXPECT_EQ(GameplayUtility::GetBeatFromTime(4, bpm), 6);
    EXPECT_EQ(GameplayUtility::GetBeatFromTime(2, bpm), 4);
}

TEST(GameplayUtilityTest, InitSortsAndMovesTheFirstGroupToBeatZero) {
    auto bpm = Tempo({{8, 100}, {2, 150}});
    // Sorting puts beat 2 first, and that group is then moved to beat 0. The second group's start
    // therefore counts all 8 beats at 150 bpm, 3.2 s, not just the 6 beats between the original
    // positions.
    GameplayUtility::Init(bpm);
    EXPECT_EQ((*bpm)[0]->TargetBpm, 150);
    EXPECT_EQ((*bpm)[0]->ChangeBeat, 0);
    EXPECT_EQ((*bpm)[0]->Duration, 0);
    EXPECT_EQ((*bpm)[1]->ChangeBeat, 8);
    EXPECT_FLOAT_EQ((*bpm)[1]->Duration, 3.2f);
    // The exact comparison fixes the order of the float arithmetic: seconds per beat first, then
    // times the beats.
    EXPECT_EQ((*bpm)[1]->Duration, 8 * (60 / 150.0f));
}

TEST(GameplayUtilityTest, BeatAtASectionStartUsesTheSectionBefore) {
    auto bpm = Tempo({{0, 60}, {2, 120}, {4, 240}});
    // The sections start at 0, 2 and 3 s. Beat 3 is 2 + 1 x 0.5 = 2.5 s, and beat 5 is 3 + 1 x
    // 0.25 = 3.25 s.
    GameplayUtility::Init(bpm);
    EXPECT_EQ(GameplayUtility::GetTimeFromBeat(2, bpm), 2); // the section before
    EXPECT_EQ(GameplayUtility::GetTimeFromBeat(3, bpm), 2.5f);
    EXPECT_EQ(GameplayUtility::GetTimeFromBeat(5, bpm), 3.25f);
}

TEST(GameplayUtilityTest, MissingTempoFails) {
    ChartArray<BpmGroup> absent;
    ChartArray<BpmGroup> empty = MakeChartArray<BpmGroup>(0);
    // This array is present and has two slots, but each holds a null pointer, so it fails
    // differently from an empty one.
    ChartArray<BpmGroup> unfilled = MakeChartArray<BpmGroup>(2);
    EXPECT_THROW(GameplayUtility::Init(absent), Engine::NullReferenceException);
    EXPECT_THROW(GameplayUtility::Init(empty), Engine::IndexOutOfRangeException);
    EXPECT_THROW(GameplayUtility::GetTimeFromBeat(1, absent), Engine::NullReferenceException);
    EXPECT_THROW(GameplayUtility::GetTimeFromBeat(1, empty), Engine::IndexOutOfRangeException);
    EXPECT_THROW(GameplayUtility::GetBeatFromTime(1, empty), Engine::IndexOutOfRangeException);
    EXPECT_THROW(GameplayUtility::GetTimeFromBeat(1, unfilled), Engine::NullReferenceException);
    (*unfilled)[0] = std::make_shared<BpmGroup>();
    (*unfilled)[0]->TargetBpm = 60;
    // Filling the first slot is not enough, as the lookup goes on to the second, which is still
    // null.
    EXPECT_THROW(GameplayUtility::GetTimeFromBeat(1, unfilled), Engine::NullReferenceException);
}

TEST(GameplayUtilityTest, NotANumberEndsTheLookup) {
    auto bpm = Tempo({{0, 120}, {4, 60}, {8, 90}});
    GameplayUtility::Init(bpm);
    // Each ordered comparison with NaN is false, so the section search must not depend on one
    // becoming true to stop.
    EXPECT_TRUE(std::isnan(GameplayUtility::GetTimeFromBeat(NAN, bpm)));
    EXPECT_TRUE(std::isnan(GameplayUtility::GetBeatFromTime(NAN, bpm)));
}

TEST(GameplayUtilityTest, DistanceIsTheTrapezoidToTheEasedSpeed) {
    const auto s = Event(0, 2, 1, 3);
    // The distance is the mean of the start speed and the eased speed, times the time since the
    // start. At 1 s the speed is 2, giving (1 + 3) / 2 only once the end is reached; here it is (1
    // + 2) / 2 x 1 = 1.5.
    EXPECT_EQ(GameplayUtility::CalculateDistance(1, *s), 1.5f);
    EXPECT_EQ(GameplayUtility::CalculateDistance(2, *s), 4);
    EXPECT_EQ(GameplayUtility::CalculateDistance(3, *s), 6);   // past the end the trapezoid keeps growing
    EXPECT_EQ(GameplayUtility::CalculateDistance(-1, *s), -1); // negative before the segment
    const auto eased = Event(0, 2, 0, 4, EaseUtility::Ease::InQuad);
    EXPECT_EQ(GameplayUtility::CalculateDistance(1, *eased), 0.5f); // v = 0 + 4 x 0.25
}

TEST(GameplayUtilityTest, EventValuesHoldBetweenEvents) {
    const ChartArray<TrackEvent> events = std::vector{Event(0, 1, 0, 10), Event(2, 3, 20, 30)};
    struct Case {
        float now, value;
    };
    // Before the first event its start value applies, not the default of -7. In the gap the
    // previous end value holds, and at exactly 2 s it still does, since the second event takes
    // over only after its start.
    for (const Case c : {Case{-1, 0}, Case{0.5f, 5}, Case{1.5f, 10}, Case{2, 10}, Case{2.5f, 25}, Case{4, 30}}) {
        EXPECT_EQ(GameplayUtility::GetValueFromTrackEvent(c.now, events, -7), c.value) << c.now;
    }
}

TEST(GameplayUtilityTest, AbsentOrEmptyEventsGiveTheDefault) {
    const ChartArray<TrackEvent> absent;
    const ChartArray<TrackEvent> empty = MakeChartArray<TrackEvent>(0);
    EXPECT_EQ(GameplayUtility::GetValueFromTrackEvent(1, absent, 60), 60);
    EXPECT_EQ(GameplayUtility::GetValueFromTrackEvent(1, empty, 60), 60);
    // The cast gives the null a type, which selects the overload that takes a pointer.
    EXPECT_EQ(GameplayUtility::GetValueFromTrackEvent(1, static_cast<const ChartArray<TrackEvent>*>(nullptr), 60), 60);
    EXPECT_TRUE(GameplayUtility::IsNullOrEmpty(absent));
    EXPECT_TRUE(GameplayUtility::IsNullOrEmpty(empty));
    EXPECT_TRUE(GameplayUtility::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_FALSE(GameplayUtility::IsNullOrEmpty(std::vector<int>{1}));
}

TEST(GameplayUtilityTest, OverlappingEventsTakeTheOneThatStartedLast) {
    const ChartArray<TrackEvent> events = std::vector{Event(0, 4, 0, 4), Event(2, 3, 100, 200)};
    // At 2.5 s both events are running and the later start wins, halfway from 100 to 200. At 3.5 s
    // that event is over, yet its end value still hides the first one, which runs until 4 s.
    EXPECT_EQ(GameplayUtility::GetValueFromTrackEvent(2.5f, events, 0), 150);
    EXPECT_EQ(GameplayUtility::GetValueFromTrackEvent(3.5f, events, 0), 200);
}

TEST(GameplayUtilityTest, EventsUseTheSubRangeOfTheirCurve) {
    auto e = Event(0, 1, 0, 1, EaseUtility::Ease::InQuad);
    e->StartRange = 0.5f;
    const ChartArray<TrackEvent> events = std::vector{e};
    // Half of the time is position 0.75 of the curve, so the result is (0.5625 - 0.25) / 0.75.
    EXPECT_NEAR(GameplayUtility::GetValueFromTrackEvent(0.5f, events, 0), 0.41666f, 1e-5);
}

TEST(GameplayUtilityTest, CustomCurvesOfTheChartInUse) {
    // Slot 0 has a curve and slot 1 is unfilled. The event below names index 0, and its curve
    // takes precedence over InQuad, which would give 12.5 at 1.5 s.
    UseCurves({Sampled({0.2f, 0.6f, 1}), nullptr});
    const ChartArray<TrackEvent> events = std::vector{Event(1, 2, 10, 20, EaseUtility::Ease::InQuad, 0)};
    // At the event's start the curve's own first sample applies, not the start value.
    EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTrackEvent(1, events, 0), 12);
    EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTrackEvent(1.5f, events, 0), 18); // p 1.5 of 3 samples
    // An index past the curves, or naming an unfilled slot, falls back to the easing type.
    for (int index : {1, 3}) {
        const ChartArray<TrackEvent> fallback = std::vector{Event(1, 2, 10, 20, EaseUtility::Ease::InQuad, index)};
        EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTrackEvent(1.5f, fallback, 0), 12.5f) << index;
    }
}

TEST(GameplayUtilityTest, CustomCurveOutsideTheEventUsesItsEnds) {
    const auto curve = Sampled({0.2f, 0.8f});
    // Outside the event a custom curve gives its first or last sample, 10 + 10 x 0.2 = 12 and 10 +
    // 10 x 0.8 = 18. The easing kinds below reach the plain start and end values instead.
    EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTimeAndValue(0, 1, 2, 10, 20, *curve), 12);
    EXPECT_FLOAT_EQ(GameplayUtility::GetValueFromTimeAndValue(5, 1, 2, 10, 20, *curve), 18);
    EXPECT_EQ(GameplayUtility::GetValueFromTimeAndValue(0, 1, 2, 10, 20, EaseUtility::Ease::InQuad, 0, 1), 10);
    EXPECT_EQ(GameplayUtility::GetValueFromTimeAndValue(5, 1, 2, 10, 20, EaseUtility::Ease::InQuad, 0, 1), 20);
}

TEST(GameplayUtilityTest, CustomIndexWithoutAChartInUseIsAnError) {
    const ChartArray<TrackEvent> events = std::vector{Event(0, 2, 0, 1, EaseUtility::Ease::Linear, 0)};
    // This check needs a state in which no chart is in use. The next one sets a level that was
    // given no chart, which must fail in the same way.
    EXPECT_THROW(GameplayUtility::GetValueFromTrackEvent(1, events, 0), Engine::NullReferenceException);
    LevelManager::SetLevelData(std::make_shared<LevelData>());
    EXPECT_THROW(GameplayUtility::GetValueFromTrackEvent(1, events, 0), Engine::NullReferenceException);
    // Events without a custom curve never look at the chart in use.
    const ChartArray<TrackEvent> plain = std::vector{Event(0, 2, 0, 1)};
    EXPECT_EQ(GameplayUtility::GetValueFromTrackEvent(1, plain, 0), 0.5f);
}

TEST(GameplayUtilityTest, UnfilledEventSlotFailsWhenInspected) {
    ChartArray<TrackEvent> events = MakeChartArray<TrackEvent>(2);
    (*events)[0] = Event(0, 1, 0, 1);
    // The time lies inside the filled first event, but the search also looks at the null second
    // slot.
    EXPECT_THROW(GameplayUtility::GetValueFromTrackEvent(0.5f, events, 0), Engine::NullReferenceException);
}

TEST(GameplayUtilityTest, NotANumberTimeReturns) {
    // NaN is below no time and above none: the search settles on the first event, whose curve gives NaN back.
    const ChartArray<TrackEvent> events = std::vector{Event(0, 1, 0, 10), Event(2, 3, 20, 30), Event(4, 5, 0, 1)};
    EXPECT_TRUE(std::isnan(GameplayUtility::GetValueFromTrackEvent(NAN, events, 0)));
    // Events with NaN times: 1.5 s lies past the first event's end, so its end value holds.
    const ChartArray<TrackEvent> odd = std::vector{Event(NAN, 1, 0, 10), Event(2, NAN, 20, 30)};
    EXPECT_EQ(GameplayUtility::GetValueFromTrackEvent(1.5f, odd, 0), 10);
}
