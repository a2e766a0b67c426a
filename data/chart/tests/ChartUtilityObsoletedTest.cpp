/*
 * Checks how the comma-separated record format becomes a ChartData, which versions and mistakes
 * are refused with which reason, and how the sorting step treats absent arrays. Small builders
 * make most texts: Events gives a layer all nine kinds, and Chart puts the header before them and
 * the record under test after them. Charts go through the pure reader, so a test looks at the
 * returned result and not at the log. The texts are passed unencrypted, so the fixture class sets
 * no key. The last test calls the sorting step directly with hand-made events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/chart/ChartUtility.h"
#include "data/chart/tests/ChartTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

using namespace ORVANE::Data;
using ORVANE::Utils::ChartUtility;
using ORVANE::Utils::EaseUtility;
using Obsolete = ORVANE::Utils::ChartUtility::ChartUtilityObsoleted;
using namespace ChartTest;

namespace {

// The order matters at the front: WithoutFirst drops the "trackMx" record, and the rejection test
// then expects the reader to miss "kind 0".
const char* const kKindKeys[9] = {"trackMx", "trackMy", "trackMz", "trackRx", "trackRy",
                                  "trackRz", "trackAp", "trackSc", "trackSp"};

// Events of all nine kinds for one layer, `perKind` each, the later ones first.
std::string Events(int track, int layer, int perKind = 1) {
    std::string text;
    for (const char* key : kKindKeys) {
        // Counting down puts the records out of time order. With `perKind` 3 a kind gets beats 4
        // to 6, 2 to 4 and 0 to 2, so a reader that kept the text's order would fail
        // EveryKindIsSorted.
        for (int i = perKind - 1; i >= 0; --i) {
            text += std::string(key) + "," + std::to_string(track) + "," + std::to_string(layer) + "," +
                    std::to_string(2 * i) + "," + std::to_string(2 * i + 2) + ",0,1,0,0,1;";
        }
    }
    return text;
}

std::string WithoutFirst(const std::string& records) {
    // Cuts up to and including the first ";". Without any ";" the search gives npos, npos + 1
    // wraps to 0, and the text comes back whole.
    return records.substr(records.find(';') + 1);
}

std::unique_ptr<ChartData> ReadChart(const std::string& text, const ORVANE::Utils::ChartReadOptions& options = {}) {
    return Read(text, options).Chart;
}

std::string Chart(const std::string& body) {
    // `body` stands last because records may only refer to tracks declared before them. The events
    // complete track 0, layer 0, so a rejection can come only from what `body` adds.
    return "ver,3;tracksCt,1;eventLy,0,1;bpmGp,0,120;" + Events(0, 0) + body;
}

class ChartUtilityObsoletedTest : public testing::Test {};

} // namespace

TEST_F(ChartUtilityObsoletedTest, BasicChartHasTheWorkedTimesAndValues) {
    const auto chart = ReadChart(Fixture("basic.v3.txt"));
    ASSERT_NE(chart, nullptr);
    // A quarter is exact in binary, so the shifted times below can be compared with EXPECT_EQ
    // instead of a tolerance.
    const float offset = 0.25f;
    EXPECT_EQ(chart->Version, 3);
    EXPECT_EQ(chart->Offset, offset);
    EXPECT_EQ(chart->NoteCount, 3); // "noteCt,0": the real notes
    ASSERT_EQ(chart->Tracks->size(), 2u);

    const auto& notes0 = *(*chart->Tracks)[0]->Notes;
    ASSERT_EQ(notes0.size(), 2u);
    EXPECT_EQ(notes0[0]->Type, NoteType::Hold);
    EXPECT_EQ(notes0[0]->HitTime, 1 - offset);
    EXPECT_EQ(notes0[0]->HoldTime, 1);
    EXPECT_EQ(notes0[0]->Attribute, NoteAttribute::IsNoHitSound);
    EXPECT_EQ(notes0[1]->Type, NoteType::Click);
    EXPECT_EQ(notes0[1]->HitTime, 2 - offset);
    const auto& notes1 = *(*chart->Tracks)[1]->Notes;
    ASSERT_EQ(notes1.size(), 1u);
    EXPECT_EQ(notes1[0]->Type, NoteType::DFlick);
    EXPECT_EQ(notes1[0]->HitTime, 3 - offset);
    EXPECT_EQ(notes1[0]->DFlickKey, 5);
    EXPECT_EQ(notes1[0]->DFlickNum, 1);
    EXPECT_EQ(notes1[0]->LocalSpeed, 1.5f);

    const EventLayerData& layer = *(*(*chart->Tracks)[0]->EventLayers)[0];
    ASSERT_EQ(layer.MoveXEvent->size(), 2u);
    EXPECT_EQ((*layer.MoveXEvent)[0]->StartTime, 0 - offset);
    EXPECT_EQ((*layer.MoveXEvent)[1]->StartTime, 2 - offset);
    EXPECT_EQ((*layer.MoveXEvent)[1]->EasingType, EaseUtility::Ease::InQuad);
    EXPECT_EQ((*layer.MoveXEvent)[1]->CustomEasingIndex, -1);
    EXPECT_EQ((*layer.RotateYEvent)[0]->EndValue, 90);
    EXPECT_EQ((*layer.RotateYEvent)[0]->StartRange, 0.5f);
    EXPECT_EQ((*layer.AlphaEvent)[0]->StartValue, 1); // "Ap" is alpha
    EXPECT_EQ((*layer.AlphaEvent)[0]->EndValue, 0);
    EXPECT_EQ((*layer.ScaleEvent)[0]->EndValue, 2); // "Sc" is scale
    ASSERT_EQ(layer.SpeedEvent->size(), 3u);
    // Duration holds the distance summed up to the segment's start. The lead-in runs from -10 s to
    // -0.25 s at speed 1, which gives 9.75.
    EXPECT_EQ((*layer.SpeedEvent)[1]->Duration, (-offset - -10.0f) * (1.0f + 1.0f) * 0.5f);
    EXPECT_EQ((*layer.SpeedEvent)[2]->StartValue, 3);
    EXPECT_FALSE(layer.GlobalScaleEvent.has_value());
    EXPECT_FALSE(layer.JudgeOffsetEvent.has_value());
    // The event of layer 3 of track 1 is dropped; nothing else of the camera, curves or storyboards exists.
    EXPECT_EQ((*(*chart->Tracks)[1]->EventLayers).size(), 1u);
    EXPECT_FALSE(chart->Camera.FOVEvent.has_value());
    EXPECT_TRUE(chart->CustomEasings.empty());
    EXPECT_TRUE(chart->Storyboards.empty());
    EXPECT_EQ((*chart->Tracks)[1]->BindingMovementIndex, -1);
}

TEST_F(ChartUtilityObsoletedTest, PlayerSettingsAddToTheChartOffset) {
    const auto chart = ReadChart(Fixture("basic.v3.txt"), {.ChartOffsetMs = 50, .GlobalNoteSpeed = 1.2f});
    ASSERT_NE(chart, nullptr);
    // The player's 50 ms are subtracted from the chart's 0.25 s. The expression is written out
    // because its float result need not be the float nearest to 0.2, which the next check allows
    // for.
    EXPECT_EQ(chart->Offset, -50 / 1000.0f + 0.25f);
    EXPECT_FLOAT_EQ(chart->Offset, 0.2f);
    EXPECT_EQ((*(*chart->Tracks)[1]->Notes)[0]->LocalSpeed, 1.5f * 1.2f);
}

TEST_F(ChartUtilityObsoletedTest, VersionFourReadsWithoutAttributesAndRanges) {
    std::string text = Fixture("basic.v3.txt");
    // Both strings have five characters, so the rest of the fixture stays as it is. If "ver,3"
    // were not found, replace would throw std::out_of_range and the test would fail.
    text.replace(text.find("ver,3"), 5, "ver,4");
    const auto chart = ReadChart(text);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Version, 4);
    // The same note has IsNoHitSound when read as version 3, and the rotation below has a start
    // range of 0.5. Version 4 must ignore those fields and use None, 0 and 1.
    EXPECT_EQ((*(*chart->Tracks)[0]->Notes)[0]->Attribute, NoteAttribute::None);
    const EventLayerData& layer = *(*(*chart->Tracks)[0]->EventLayers)[0];
    EXPECT_EQ((*layer.RotateYEvent)[0]->StartRange, 0);
    EXPECT_EQ((*layer.RotateYEvent)[0]->EndRange, 1);
}

TEST_F(ChartUtilityObsoletedTest, LineBreaksBetweenRecordsChangeNothing) {
    std::string joined = Fixture("basic.v3.txt");
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    const auto a = ReadChart(Fixture("basic.v3.txt"));
    const auto b = ReadChart(joined);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*(*b->Tracks)[0]->Notes)[0]->HitTime, (*(*a->Tracks)[0]->Notes)[0]->HitTime);
    EXPECT_EQ((*(*(*b->Tracks)[0]->EventLayers)[0]->MoveXEvent).size(), 2u);
}

TEST_F(ChartUtilityObsoletedTest, EveryKindIsSorted) {
    // At 60 BPM a beat lasts one second, so the start beats 0, 2 and 4 are also the expected
    // times.
    const auto chart = ReadChart("ver,3;tracksCt,1;eventLy,0,1;bpmGp,0,60;" + Events(0, 0, 3));
    ASSERT_NE(chart, nullptr);
    const EventLayerData& layer = *(*(*chart->Tracks)[0]->EventLayers)[0];
    // Speed events are left out of this list because reading adds segments around them, so their
    // array is longer than three.
    for (const auto* events : {&layer.MoveXEvent, &layer.MoveYEvent, &layer.MoveZEvent, &layer.RotateXEvent,
                               &layer.RotateYEvent, &layer.RotateZEvent, &layer.AlphaEvent, &layer.ScaleEvent}) {
        ASSERT_EQ((*events)->size(), 3u);
        EXPECT_EQ((**events)[0]->StartTime, 0);
        EXPECT_EQ((**events)[2]->StartTime, 4);
    }
    EXPECT_EQ((*layer.SpeedEvent)[1]->StartTime, 0); // after the lead-in segment
}

TEST_F(ChartUtilityObsoletedTest, RecordsWithoutKnownKeywordsAreIgnored) {
    // "trackM" is only the beginning of known keywords and must not match one of them. The single
    // move event found below is the one Chart supplies.
    const auto chart = ReadChart(Chart("hello,1;trackM,0,0,0,1,0,1,0,0,1;  ;noteCk,0,2,1,1,0;"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ((*(*chart->Tracks)[0]->Notes).size(), 1u);
    EXPECT_EQ((*(*(*chart->Tracks)[0]->EventLayers)[0]->MoveXEvent).size(), 1u);
}

TEST_F(ChartUtilityObsoletedTest, RejectedChartsGiveTheirReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Reading stops at the first failure, so many texts end early. Where a later fault could also
    // reject the chart, the expected words show which check came first.
    const Case cases[] = {
        {"version 2", "ver,2;tracksCt,1;bpmGp,0,120;", "The obsoleted ORVANE Chart Format v1/v2 is not supported now."},
        {"version not a number", "ver,x;", "The obsoleted ORVANE Chart Format v1/v2 is not supported now."},
        {"no tempo", "ver,3;tracksCt,1;eventLy,0,1;" + Events(0, 0), "has no \"bpmGp\" record"},
        {"tempo of zero", "ver,3;bpmGp,0,0;", "tempo 0 is not above 0"},
        {"no tracks", "ver,3;bpmGp,0,120;", "has no \"tracksCt\" record"},
        {"layers before tracks", "ver,3;eventLy,0,1;tracksCt,1;bpmGp,0,120;", "must follow the \"tracksCt\""},
        {"layers of a missing track", "ver,3;tracksCt,1;eventLy,3,1;bpmGp,0,120;", "track 3 is outside the 1"},
        {"track without layers", "ver,3;tracksCt,2;eventLy,0,1;bpmGp,0,120;" + Events(0, 0),
         "Track 1 has no \"eventLy\" record"},
        {"layer without one kind",
         "ver,3;tracksCt,1;eventLy,0,2;bpmGp,0,120;" + Events(0, 0) + WithoutFirst(Events(0, 1)),
         "layer 1 has no events of kind 0"},
        {"field not a number", Chart("noteCk,0,x,1,1,0;"), "field 2 \"x\" is not a number"},
        {"missing field", Chart("noteCk,0,2,1,1;"), "field 5 is missing"},
        {"note of a missing track", Chart("noteCk,5,1,1,1,0;"), "track 5 is outside the 1 tracks."},
        {"note of a negative track", Chart("noteDg,-1,1,1,1,0;"), "track -1 is outside the 1 tracks."},
        {"track count beyond the text", "ver,3;tracksCt,100000;bpmGp,0,120;", "declares more than the chart's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRejected(Read(c.text), c.reason);
    }
}

TEST_F(ChartUtilityObsoletedTest, OrderByStartTimeFillsMissingArrays) {
    // The second argument is the value the filler event holds: 1 here, from time 0 to time 0.
    const auto filled = Obsolete::OrderByStartTime(std::nullopt, 1);
    ASSERT_EQ(filled->size(), 1u);
    EXPECT_EQ((*filled)[0]->StartTime, 0);
    EXPECT_EQ((*filled)[0]->EndTime, 0);
    EXPECT_EQ((*filled)[0]->StartValue, 1);
    EXPECT_EQ((*filled)[0]->EndValue, 1);
    // An array that is present but empty is filled just like an absent one.
    EXPECT_EQ(Obsolete::OrderByStartTime(MakeChartArray<TrackEvent>(0), 0)->size(), 1u);
    auto late = std::make_shared<TrackEvent>();
    late->StartTime = 5;
    auto early = std::make_shared<TrackEvent>();
    const auto sorted = Obsolete::OrderByStartTime(std::vector{late, early}, 0);
    // Comparing pointers shows that the given events are reordered, not replaced by copies.
    EXPECT_EQ((*sorted)[0], early);
}
