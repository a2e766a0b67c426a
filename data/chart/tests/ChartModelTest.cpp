/*
 * Checks the defaults of the chart model, its access to event arrays by kind number and its sort
 * orders. For layers, cameras and storyboards, a number must lead to the right member and a number
 * outside the range must be harmless. For notes, events and tempo groups, CompareTo is tested on
 * ties, on the same object and against null. Each test builds its own objects, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "data/chart/BpmGroup.h"
#include "data/chart/CameraData.h"
#include "data/chart/ChartData.h"
#include "data/chart/EventLayerData.h"
#include "data/chart/NoteData.h"
#include "data/chart/StoryboardData.h"
#include "data/chart/TrackEvent.h"
#include "engine/core/Exceptions.h"
#include "services/utils/Utility.h"

using namespace ORVANE::Data;

TEST(EventLayerDataTest, KindSixIsScaleAndSevenIsAlpha) {
    EventLayerData layer;
    // Addresses are compared because every array of a new layer is absent, so comparing contents
    // could not tell one kind from another.
    EXPECT_EQ(layer.GetEventByIndex(6), &layer.ScaleEvent);
    EXPECT_EQ(layer.GetEventByIndex(7), &layer.AlphaEvent);
    EXPECT_EQ(layer.GetEventByIndex(0), &layer.MoveXEvent);
    EXPECT_EQ(layer.GetEventByIndex(8), &layer.SpeedEvent);
    EXPECT_EQ(layer.GetEventByIndex(11), &layer.JudgeOffsetEvent);
    // 12 is the first number past the last kind, 11.
    EXPECT_EQ(layer.GetEventByIndex(12), nullptr);
    EXPECT_EQ(layer.GetEventByIndex(-1), nullptr);
}

TEST(EventLayerDataTest, InitReplacesOneKindWithUnfilledSlots) {
    EventLayerData layer;
    layer.InitEventByIndex(6, 3);
    ASSERT_TRUE(layer.ScaleEvent.has_value());
    EXPECT_EQ(layer.ScaleEvent->size(), 3u);
    // The slots exist but hold null until a reader fills them, which is why lookups must check
    // each slot.
    EXPECT_EQ((*layer.ScaleEvent)[2], nullptr);
    // Kind 7 is the neighbour of 6; it would be present if the numbers were shifted by one.
    EXPECT_FALSE(layer.AlphaEvent.has_value());
    // Length 0 leaves an array that is present but empty, which differs from an absent one, and
    // drops the three earlier slots.
    layer.InitEventByIndex(6, 0);
    EXPECT_TRUE(layer.ScaleEvent->empty());
    // Unknown kinds are ignored without an exception. The loop then shows that no other array was
    // created: only kind 6 is present, though empty.
    layer.InitEventByIndex(12, 4);
    layer.InitEventByIndex(-1, 4);
    for (int k = 0; k < EventLayerData::EventRange; ++k) {
        EXPECT_EQ(layer.GetEventByIndex(k)->has_value(), k == 6) << k;
    }
    // A negative length is an error for a valid kind, unlike an unknown kind number.
    EXPECT_THROW(layer.InitEventByIndex(0, -1), Engine::ArgumentOutOfRangeException);
}

TEST(CameraDataTest, SevenKindsWithFieldOfViewLast) {
    CameraData camera;
    EXPECT_EQ(camera.BindingMovementIndex, -1);
    EXPECT_EQ(camera.GetEventByIndex(6), &camera.FOVEvent);
    EXPECT_EQ(camera.GetEventByIndex(7), nullptr);
    // 7 is one past the last camera kind, so none of the seven arrays may appear.
    camera.InitEventByIndex(7, 2);
    for (int k = 0; k < CameraData::EventRange; ++k) {
        EXPECT_FALSE(camera.GetEventByIndex(k)->has_value());
    }
    camera.InitEventByIndex(6, 2);
    EXPECT_EQ(camera.FOVEvent->size(), 2u);
}

TEST(StoryboardDataTest, FourteenKindsAndUnitScaleFactors) {
    StoryboardData storyboard;
    EXPECT_EQ(storyboard.ScaleFactorX, 1);
    EXPECT_EQ(storyboard.ScaleFactorY, 1);
    EXPECT_EQ(storyboard.ScaleFactorZ, 1);
    EXPECT_EQ(storyboard.BindingMovementIndex, -1);
    // Storyboards scale per axis in kinds 6 to 8, so alpha is kind 12 here and not 7 as in an
    // event layer.
    EXPECT_EQ(storyboard.GetEventByIndex(6), &storyboard.ScaleXEvent);
    EXPECT_EQ(storyboard.GetEventByIndex(12), &storyboard.AlphaEvent);
    EXPECT_EQ(storyboard.GetEventByIndex(13), &storyboard.TextEvent);
    EXPECT_EQ(storyboard.GetEventByIndex(14), nullptr);
    EXPECT_EQ(storyboard.GetEventByIndex(-1), nullptr);
    storyboard.InitEventByIndex(14, 1);
    storyboard.InitEventByIndex(-1, 1);
    for (int k = 0; k < StoryboardData::EventRange; ++k) {
        EXPECT_FALSE(storyboard.GetEventByIndex(k)->has_value());
    }
}

TEST(ChartDataTest, NewChartHasAnEmptyCameraAndNoTracks) {
    // Being const, the chart also exercises the const overload of GetEventByIndex.
    const ChartData chart;
    EXPECT_EQ(chart.Version, 0);
    EXPECT_EQ(chart.NoteCount, 0);
    // Absent and empty are separate states: the tempo map and the tracks start absent, while the
    // easings and storyboards start as empty lists.
    EXPECT_FALSE(chart.BpmGroups.has_value());
    EXPECT_FALSE(chart.Tracks.has_value());
    EXPECT_TRUE(chart.CustomEasings.empty());
    EXPECT_TRUE(chart.Storyboards.empty());
    EXPECT_EQ(chart.Camera.BindingMovementIndex, -1);
    for (int k = 0; k < CameraData::EventRange; ++k) {
        EXPECT_FALSE(chart.Camera.GetEventByIndex(k)->has_value());
    }
}

TEST(NoteDataTest, DefaultsAndDerivedFlags) {
    NoteData note;
    EXPECT_EQ(note.Type, NoteType::Click);
    EXPECT_EQ(note.LocalSpeed, 1);
    EXPECT_EQ(note.LocalAlpha, 1);
    EXPECT_EQ(note.BindingEventIndex, -1);
    EXPECT_FALSE(note.IsHighlighted);
    // 5 is 1 + 4, so IsFake and IsNoHitEffect are set while the bit of IsNoHitSound, 2, stays
    // clear.
    note.Attribute = static_cast<NoteAttribute>(5);
    EXPECT_TRUE(note.IsFake());
    EXPECT_TRUE(note.IsNoHitEffect());
    EXPECT_FALSE(note.IsNoHitSound());
    note.Type = NoteType::Hold;
    EXPECT_TRUE(note.IsHold());
    EXPECT_FALSE(note.IsDFlick());
    // The enumeration has int as its fixed underlying type, so 9 is a valid value that equals no
    // listed kind.
    note.Type = static_cast<NoteType>(9);
    EXPECT_FALSE(note.IsHold());
    EXPECT_EQ(static_cast<int>(note.Type), 9);
}

TEST(NoteDataTest, OrdersByHitTimeThenHoldTime) {
    NoteData a, b;
    // Equal hit times force the comparison on to HoldTime, where 0.5 sorts after 0.25.
    a.HitTime = b.HitTime = 1;
    a.HoldTime = 0.5f;
    b.HoldTime = 0.25f;
    EXPECT_GT(a.CompareTo(b), 0);
    EXPECT_LT(b.CompareTo(a), 0);
    EXPECT_EQ(a.CompareTo(a), 0);
    EXPECT_EQ(a.CompareTo(nullptr), 1);
    // An ordinary comparison with NaN is false both ways and would break sorting, so NaN needs a
    // fixed place.
    b.HitTime = NAN;
    EXPECT_LT(b.CompareTo(a), 0); // NaN first
}

TEST(TrackEventTest, DefaultsAndOrderByStartThenEnd) {
    TrackEvent a;
    EXPECT_EQ(a.EndRange, 1);
    EXPECT_EQ(a.StartRange, 0);
    EXPECT_EQ(a.CustomEasingIndex, -1);
    EXPECT_EQ(a.EasingType, ORVANE::Utils::EaseUtility::Ease::Linear);
    TrackEvent b;
    // With the same start, the end times 3 and 4 decide.
    a.StartTime = b.StartTime = 2;
    a.EndTime = 3;
    b.EndTime = 4;
    EXPECT_LT(a.CompareTo(b), 0);
    EXPECT_EQ(b.CompareTo(b), 0);
    EXPECT_EQ(b.CompareTo(nullptr), 1);
}

TEST(BpmGroupTest, OrdersByChangeBeat) {
    BpmGroup a, b;
    a.ChangeBeat = 4;
    b.ChangeBeat = 2;
    EXPECT_GT(a.CompareTo(b), 0);
    EXPECT_EQ(a.CompareTo(a), 0);
    EXPECT_EQ(a.CompareTo(nullptr), 1);
}

TEST(BpmGroupTest, FastSortOrdersChartArraysAndMeetsUnfilledSlots) {
    ChartArray<BpmGroup> groups = MakeChartArray<BpmGroup>(3);
    // Fills the beats in falling order, 3, 2, 1, so the sort has to move groups to pass.
    for (int i = 0; i < 3; ++i) {
        (*groups)[static_cast<std::size_t>(i)] = std::make_shared<BpmGroup>();
        (*groups)[static_cast<std::size_t>(i)]->ChangeBeat = static_cast<float>(3 - i);
    }
    ORVANE::Utils::Utility::FastSort(*groups);
    EXPECT_EQ((*groups)[0]->ChangeBeat, 1);
    EXPECT_EQ((*groups)[2]->ChangeBeat, 3);
    (*groups)[2] = nullptr;
    // The sort must report a null slot as an engine exception instead of dereferencing it.
    EXPECT_THROW(ORVANE::Utils::Utility::FastSort(*groups), Engine::NullReferenceException);
}
