// The worked values of tracks, camera, judgement, note spawning and score, each on a small chart in the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/chart/TrackData.h"
#include "data/levels/VibrationDataObject.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/math/Ray.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "gameplay/GameScene.h"
#include "gameplay/controls/DFlickControl.h"
#include "gameplay/controls/NoteControl.h"
#include "gameplay/managers/CameraManager.h"
#include "gameplay/managers/DataManager.h"
#include "gameplay/managers/InstantiateManager.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/NotePoolManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/ScoreManager.h"
#include "gameplay/managers/StateManager.h"
#include "gameplay/replay/TouchScript.h"
#include "gameplay/tests/GameplayFixture.h"

namespace ORVANE::Gameplay::Testing {
namespace {

using Controls::TrackControl;
using Managers::JudgementManager;
using Managers::ProgressManager;

// Numbers for ChartEvent::kind, all below the 12 kinds that ChartText writes. Alpha and speed are
// the two that AddTrack puts on a new track by default.
constexpr int kMoveX = 0, kMoveY = 1, kRotY = 4, kScale = 6, kAlpha = 7, kSpeed = 8, kJudgeScale = 10,
              kJudgeOffset = 11;

// Evaluates every track at a song time, as the frame loop does.
void UpdateTracksAt(float time) {
    // UpdateTrack is given no time, so the clock has to be set before the loop.
    ProgressManager::SetNowTime(time);
    for (TrackControl* track : Managers::LevelManager::Instance()->Tracks) {
        track->UpdateTrack();
    }
}

Engine::Color BodyColor(TrackControl& track) {
    return track.trackBody->propertyBlock().GetColor("_Color");
}

class GameplayTablesTest : public GameplayFixture {};

TEST_F(GameplayTablesTest, TrackLayersCombineAndThresholdsHideTracks) {
    struct Case {
        const char* name;
        std::vector<ChartEvent> events; // on top of speed 1
        bool shown;
        // Ten times the scale of the events: 0.0011 gives 0.011, and a track without scale events
        // gives 10. Layers 0 and 1 with 2 and 0.5 multiply to 1 and so give 10 again.
        float scale;
        float alpha; // of the colour, when shown
    };
    const Case cases[] = {
        {"no alpha events: hidden at scale 1", {}, false, 10, 0},
        {"alpha 0.0005 hides", {{.kind = kAlpha, .startValue = 0.0005f, .endValue = 0.0005f}}, false, 10, 0},
        {"alpha 0.002 shows", {{.kind = kAlpha, .startValue = 0.002f, .endValue = 0.002f}}, true, 10, 0.002f},
        {"alpha above 1 counts as 1", {{.kind = kAlpha, .startValue = 3, .endValue = 3}}, true, 10, 1},
        {"scale 0.0009 hides",
         {{.kind = kAlpha, .startValue = 1, .endValue = 1},
          {.kind = kScale, .startValue = 0.0009f, .endValue = 0.0009f}},
         false,
         0.009f,
         0},
        {"scale 0.0011 shows",
         {{.kind = kAlpha, .startValue = 1, .endValue = 1},
          {.kind = kScale, .startValue = 0.0011f, .endValue = 0.0011f}},
         true,
         0.011f,
         1},
        {"layer scales multiply",
         {{.kind = kAlpha, .startValue = 1, .endValue = 1},
          {.layer = 0, .kind = kScale, .startValue = 2, .endValue = 2},
          {.layer = 1, .kind = kScale, .startValue = 0.5f, .endValue = 0.5f}},
         true,
         10,
         1},
    };
    ChartText chart;
    for (const Case& c : cases) {
        const int t = chart.AddTrack();
        // Clearing takes away the default alpha of 1, which would otherwise show the track of the
        // case without alpha events. Speed 1 is then put back by hand.
        chart.ClearEvents(t).AddEvent(t, {.kind = kSpeed, .startValue = 1, .endValue = 1});
        for (const ChartEvent& e : c.events) {
            chart.AddEvent(t, e);
        }
        // At 30 s the note is far from the tested second, so no judgement comes into play.
        chart.AddNote(t, {.type = 0, .beat = 30});
    }
    // Two layers moving x by 1 and 2.
    const int moved = chart.AddTrack();
    chart.AddEvent(moved, {.layer = 0, .kind = kMoveX, .startValue = 1, .endValue = 1})
        .AddEvent(moved, {.layer = 1, .kind = kMoveX, .startValue = 2, .endValue = 2})
        .AddNote(moved, {.type = 0, .beat = 30});
    Start(chart);
    UpdateTracksAt(1.0f);
    // The case number is also the track index, because the cases were added first; the moved track
    // comes after them.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        TrackControl& track = TrackAt(static_cast<int>(i));
        EXPECT_EQ(track.IsActive(), cases[i].shown);
        EXPECT_NEAR(track.NowScale, cases[i].scale, 1e-6);
        // A hidden track's colour is not checked, so the alpha given in those cases has no effect.
        if (cases[i].shown) {
            EXPECT_NEAR(BodyColor(track).a, cases[i].alpha, 1e-6);
            EXPECT_NEAR(BodyColor(track).r, 0.85f, 1e-6); // untouched
        }
    }
    // Moves on different layers add up, 1 + 2 = 3, where scales multiply. The second check makes
    // sure that the sum also reaches the transform.
    EXPECT_FLOAT_EQ(TrackAt(moved).RuntimeData.PosX, 3.0f);
    EXPECT_FLOAT_EQ(TrackAt(moved).transform()->localPosition().x, 3.0f);
}

// The clip value grows in step with the scale and stays at 1 from 0.365 on. The three tracks lie
// at that point, above it and below it.
TEST_F(GameplayTablesTest, AppliqueClipReachesOneAtScaleZeroPointThreeSixFive) {
    ChartText chart;
    for (float scale : {0.365f, 1.0f, 0.1f}) {
        const int t = chart.AddTrack();
        chart.AddEvent(t, {.kind = kScale, .startValue = scale, .endValue = scale}).AddNote(t, {.beat = 30});
    }
    Start(chart);
    UpdateTracksAt(1.0f);
    auto clip = [](int t) { return TrackAt(t).trackApplique->propertyBlock().GetFloat("_Clip"); };
    EXPECT_NEAR(clip(0), 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(clip(1), 1.0f);
    // 0.1 / 0.365 is the same as 1 / 3.65, about 0.274.
    EXPECT_NEAR(clip(2), 1.0f / 3.65f, 1e-6);
}

TEST_F(GameplayTablesTest, AnEventBindingWithOffsetZeroDoublesMovesAndSquaresScales) {
    ChartText chart;
    const int source = chart.AddTrack();
    // The binding is a track index, so the source must be the first track added to be number 0.
    const int bound = chart.AddTrack({.bindingEvent = 0});
    for (int t : {source, bound}) {
        chart.AddEvent(t, {.kind = kMoveX, .startValue = 1.5f, .endValue = 1.5f})
            .AddEvent(t, {.kind = kScale, .startValue = 0.5f, .endValue = 0.5f})
            .AddNote(t, {.beat = 30});
    }
    Start(chart);
    UpdateTracksAt(1.0f);
    // The bound track has its own events and the source's on top: 1.5 + 1.5 for the move, 0.5 *
    // 0.5 for the scale and 1 + 1 for the default alphas. The alpha of 2 is kept as it is here;
    // only the colour counts it as 1.
    EXPECT_FLOAT_EQ(TrackAt(bound).RuntimeData.PosX, 3.0f);
    EXPECT_FLOAT_EQ(TrackAt(bound).RuntimeData.Scale, 0.25f);
    EXPECT_FLOAT_EQ(TrackAt(bound).RuntimeData.Alpha, 2.0f);
    // The binding works one way, and the source keeps its own value.
    EXPECT_FLOAT_EQ(TrackAt(source).RuntimeData.PosX, 1.5f);
}

TEST_F(GameplayTablesTest, JudgeQuadCornersSpanTheTrackFromTheDownMargin) {
    // At (1, 2, 0), judge offset 0.5, judge scale 2, scale 0.5: inner half width 2, outer 2.3, top 5 + 0.5.
    ChartText chart;
    const int t = chart.AddTrack();
    chart.AddEvent(t, {.kind = kMoveX, .startValue = 1, .endValue = 1})
        .AddEvent(t, {.kind = kMoveY, .startValue = 2, .endValue = 2})
        .AddEvent(t, {.kind = kJudgeOffset, .startValue = 0.5f, .endValue = 0.5f})
        .AddEvent(t, {.kind = kJudgeScale, .startValue = 2, .endValue = 2})
        .AddEvent(t, {.kind = kScale, .startValue = 0.5f, .endValue = 0.5f})
        .AddNote(t, {.beat = 30});
    Start(chart);
    UpdateTracksAt(1.0f);
    const auto& inner = JudgementManager::TrackInsidePointsList()[0];
    const auto& outer = JudgementManager::TrackOutsidePointsList()[0];
    // Corners relative to the track at (1, 2), in the order bottom left, top left, top right,
    // bottom right. The judge offset moves the middle to 0.5, so the sides lie at 0.5 - 2 and 0.5
    // + 2. The scale of 0.5 halves the height of 10 to 5, but neither the width nor the margins of
    // 1.5 below and 0.5 above.
    const float expected[4][2] = {{-1.5f, -1.5f}, {-1.5f, 5.5f}, {2.5f, 5.5f}, {2.5f, -1.5f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(inner[i].x, 1 + expected[i][0], 1e-5);
        EXPECT_NEAR(inner[i].y, 2 + expected[i][1], 1e-5);
        EXPECT_NEAR(inner[i].z, 0, 1e-5);
        // The outer quad is 0.3 wider on each side, and the judge scale of 2 does not double that.
        // Corners 0 and 1 are the left ones, so they move to the left.
        EXPECT_NEAR(outer[i].x, 1 + expected[i][0] + (i < 2 ? -0.3f : 0.3f), 1e-5);
    }
}

// Compares differences of distance only, so the test does not depend on where distance 0 lies. Two
// seconds at speed 2 make 4, both before the first segment and inside it.
TEST_F(GameplayTablesTest, DistanceBeforeTheFirstSpeedSegmentIsTakenInsideIt) {
    // Speed 2 from 0 s; the segments start at -10 s, and before that the first one goes on backwards.
    ChartText chart;
    const int t = chart.AddTrack();
    chart.ClearEvents(t)
        .AddEvent(t, {.kind = kSpeed, .startValue = 2, .endValue = 2})
        .AddEvent(t, {.kind = kAlpha, .startValue = 1, .endValue = 1})
        .AddNote(t, {.beat = 30});
    Start(chart);
    TrackControl& track = TrackAt(t);
    EXPECT_FLOAT_EQ(track.GetDistance(-12.0f) - track.GetDistance(-10.0f), -4.0f);
    EXPECT_FLOAT_EQ(track.GetDistance(3.0f) - track.GetDistance(1.0f), 4.0f);
}

// Up to 16:9 the horizontal view is kept by opening the vertical angle. For 4:3 the tangent of the
// half angle grows by (16/9) / (4/3) = 1.333, from 0.577 to 0.770, which is 37.59 degrees and
// doubled 75.18. The background scale grows by the same factor, 1.0017 * 1.333 = 1.336.
TEST_F(GameplayTablesTest, CameraKeepsTheWideViewOnNarrowScreens) {
    EXPECT_NEAR(Managers::CameraManager::FitFieldOfView(60, 4.0f / 3.0f), 75.18f, 0.01f);
    EXPECT_NEAR(Managers::CameraManager::BackGroundScale(Managers::CameraManager::FitFieldOfView(60, 4.0f / 3.0f)),
                1.336f, 0.001f);
    // At 16:9 and on wider screens the angle stays as given.
    EXPECT_FLOAT_EQ(Managers::CameraManager::FitFieldOfView(60, 16.0f / 9.0f), 60.0f);
    EXPECT_FLOAT_EQ(Managers::CameraManager::FitFieldOfView(60, 21.0f / 9.0f), 60.0f);
    EXPECT_NEAR(Managers::CameraManager::BackGroundScale(60), 1.0017f, 0.0001f);
    // Angles out of range are clamped: 0 becomes 0.00001 and 200 becomes 179.
    EXPECT_FLOAT_EQ(Managers::CameraManager::FitFieldOfView(0, 2.0f), 0.00001f);
    EXPECT_FLOAT_EQ(Managers::CameraManager::FitFieldOfView(200, 2.0f), 179.0f);

    // A chart without camera events: the rig at (0, 0, -10), the camera at its origin with 60 degrees.
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.beat = 30});
    // The size is set before Start, so the scene is built for the 4:3 screen. SetUp puts 1920 x
    // 1080 back for the next test.
    Engine::Screen::SetSize(1440, 1080);
    Start(chart);
    Step();
    const auto* camera = Managers::CameraManager::Instance();
    EXPECT_EQ(camera->baseTransform->position(), Engine::Vector3(0, 0, -10));
    EXPECT_EQ(camera->baseTransform->gameObject()->name(), "[ Game Camera ]");
    EXPECT_EQ(camera->targetCamera->transform()->localPosition(), Engine::Vector3::zero());
    EXPECT_NEAR(camera->targetCamera->fieldOfView(), 75.18f, 0.01f);
}

// Covers the search for the nearest open note and the judging of the notes around a given time.
// The search looks 0.15 s ahead of the clock and answers with the largest float when it finds
// nothing, so callers can compare times without a special case.
TEST_F(GameplayTablesTest, NearestNoteAndJudgeByTimeWindow) {
    // Clicks at 2, 2.004 and 2.006 on track 0; on track 1 a flick pre-judged before an open click.
    ChartText chart;
    const int clicks = chart.AddTrack();
    chart.AddNote(clicks, {.beat = 2}).AddNote(clicks, {.beat = 2.004f}).AddNote(clicks, {.beat = 2.006f});
    const int flicks = chart.AddTrack();
    chart.AddNote(flicks, {.type = 4, .beat = 2}).AddNote(flicks, {.type = 0, .beat = 2.05f});
    const int wrong = chart.AddTrack();
    chart.AddNote(wrong, {.type = 2, .beat = 2, .key = 5, .num = 1}).AddNote(wrong, {.type = 0, .beat = 2.003f});
    Start(chart);
    ProgressManager::SetNowTime(1.8f);
    EXPECT_EQ(TrackAt(clicks).GetNearestNoteTime(), std::numeric_limits<float>::max()); // 2 > 1.8 + 0.15
    ProgressManager::SetNowTime(1.9f);
    EXPECT_FLOAT_EQ(TrackAt(clicks).GetNearestNoteTime(), 2.0f);
    // The two flags are the gesture, click and then flick. Notes close to the given time are taken
    // together; the limit lies between 0.004 and 0.006 s.
    TrackAt(clicks).JudgeNoteByTime(2.0f, true, false);
    const auto& notes = TrackAt(clicks).Notes();
    EXPECT_TRUE(notes[0]->IsPreJudged);
    EXPECT_TRUE(notes[1]->IsPreJudged);  // 0.004 s away
    EXPECT_FALSE(notes[2]->IsPreJudged); // 0.006 s away
    // The index stands at 1 although two notes are taken, so it must not be read as the number of
    // judged notes.
    EXPECT_EQ(TrackAt(clicks).NoteJudgeIndex(), 1);
    // Pre-judged clicks are passed over by the search.
    EXPECT_FLOAT_EQ(TrackAt(clicks).GetNearestNoteTime(), 2.006f);

    TrackAt(flicks).JudgeNoteByTime(2.0f, false, true);
    EXPECT_TRUE(TrackAt(flicks).Notes()[0]->IsPreJudged);
    // With the flick taken, the search gives no time at all, though a click still waits at 2.05 s.
    // The pre-judged clicks above let it go on to the next note.
    EXPECT_EQ(TrackAt(flicks).GetNearestNoteTime(), std::numeric_limits<float>::max());

    // The wrong gesture does not hit the double flick, but time judging carries on to the click.
    TrackAt(wrong).JudgeNoteByTime(2.0f, true, false);
    EXPECT_FALSE(TrackAt(wrong).Notes()[0]->IsPreJudged);
    EXPECT_TRUE(TrackAt(wrong).Notes()[1]->IsPreJudged);
}

// Hands notes straight to JudgeNote, one gesture for each. Clicks (0) and holds (3) need a click,
// flicks (4) need a flick, and a drag (1) is taken by a bare touch or a click. A double flick (2)
// needs a click when num is 0 and a flick when num is 1.
TEST_F(GameplayTablesTest, GestureTable) {
    struct Case {
        int type;
        int num;
        bool isClick;
        bool isFlick;
        // What JudgeNote returns, which is not the same as a hit. A double flick answers true to
        // the wrong gesture as well, and time judging goes on past such a note in the test above.
        bool result;
        bool hit;
    };
    const Case cases[] = {
        {0, 0, true, false, true, true},   {0, 0, false, true, false, false}, {0, 0, false, false, false, false},
        {1, 0, false, false, true, true},  {1, 0, true, false, true, true},   {4, 0, false, true, true, true},
        {4, 0, true, false, false, false}, {3, 0, true, false, true, true},   {3, 0, false, true, false, false},
        {2, 0, true, false, true, true},   {2, 0, false, true, true, false},  {2, 1, false, true, true, true},
        {2, 1, true, false, true, false},
    };
    ChartText chart;
    const int t = chart.AddTrack();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Every note has a key of its own, which keeps the double flicks from pairing with each
        // other.
        chart.AddNote(t, {.type = cases[i].type,
                          .beat = 10.0f + static_cast<float>(i),
                          .hold = cases[i].type == 3 ? 0.5f : 0,
                          .key = 100 + static_cast<int>(i),
                          .num = cases[i].num});
    }
    Start(chart);
    // The clock stays at 10 s while notes up to 22 s are judged, so JudgeNote looks at the gesture
    // and leaves the time to its callers.
    ProgressManager::SetNowTime(10.0f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        auto& note = *TrackAt(t).Notes()[i];
        EXPECT_EQ(JudgementManager::JudgeNote(&note, cases[i].isClick, cases[i].isFlick), cases[i].result);
        EXPECT_EQ(note.IsPreJudged, cases[i].hit);
    }
    EXPECT_FALSE(JudgementManager::JudgeNote(nullptr, true, true));
}

TEST_F(GameplayTablesTest, AreaTestInnerOuterCentreLineAndDegenerateCases) {
    // Track 0 at x 0; track 1 turned edge-on (90 degrees about y); track 2 with judge scale 0 (no inner width).
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.beat = 30});
    const int edge = chart.AddTrack();
    chart.AddEvent(edge, {.kind = kRotY, .startValue = 90, .endValue = 90}).AddNote(edge, {.beat = 30});
    const int thin = chart.AddTrack();
    chart.AddEvent(thin, {.kind = kJudgeScale, .startValue = 0, .endValue = 0}).AddNote(thin, {.beat = 30});
    Start(chart);
    UpdateTracksAt(1.0f);
    const Engine::Vector3 eye(0, 0, -10);
    // The ray runs from the eye through (x, y, 0), so x and y are the very point where it meets
    // the plane of an unturned track.
    auto toward = [&](float x, float y) { return Engine::Ray(eye, Engine::Vector3(x, y, 0) - eye); };
    // Starts at a value that is no distance, so the 0 checked below must have been written by the
    // call.
    float distance = -1;
    // The third argument picks the inner area, 1.0 half wide, or with false the outer one, 1.3
    // half wide. A hit in the inner area reports distance 0, while an outer hit reports the way to
    // the centre line, so an inner hit comes out nearer.
    EXPECT_TRUE(JudgementManager::IsInJudgeRange(0, toward(0.5f, 1), true, distance));
    EXPECT_EQ(distance, 0.0f);
    EXPECT_TRUE(JudgementManager::IsInJudgeRange(0, toward(1.2f, 1), false, distance));
    EXPECT_NEAR(distance, 1.2f, 1e-5); // to the centre line x = 0
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(0, toward(1.2f, 1), true, distance));
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(0, toward(1.4f, 1), false, distance));
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(0, toward(0, 10.6f), false, distance)); // above 10 + 0.5
    EXPECT_TRUE(JudgementManager::IsInJudgeRange(0, toward(0, -1.4f), false, distance));  // down margin -1.5
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(0, toward(0, -1.6f), false, distance));
    // Pointing away, parallel to the plane, not a number.
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(0, Engine::Ray(eye, Engine::Vector3(0, 0, -1)), false, distance));
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(0, Engine::Ray(eye, Engine::Vector3(1, 0, 0)), false, distance));
    // Comparisons with a value that is not a number are false, so such a ray must end as a miss
    // and not slip through a range test.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(
        0, Engine::Ray(Engine::Vector3(nan, 0, -10), Engine::Vector3(0, 0, 1)), false, distance));
    // Turned by 90 degrees at x 0, the track's plane holds the eye and the whole ray, so there is
    // no single point where they meet.
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(edge, toward(0, 1), false, distance)); // edge-on
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(thin, toward(0, 1), true, distance));  // no width
    // The outer area keeps its extra 0.3 at judge scale 0, so 0.2 is inside it.
    EXPECT_TRUE(JudgementManager::IsInJudgeRange(thin, toward(0.2f, 1), false, distance));
    EXPECT_FALSE(JudgementManager::IsInJudgeRange(7, toward(0, 1), false, distance)); // no such track
}

TEST_F(GameplayTablesTest, JudgementBindingsReachDownTheChainAndStopAtAVisitedTrack) {
    // Track 0 judges track 1 too; the chain is closed into a loop after reading (a reader would refuse it).
    ChartText chart;
    // The binding names the track by index, so the next track added has to be number 1.
    const int a = chart.AddTrack({.bindingJudgement = 1});
    const int b = chart.AddTrack();
    chart.AddEvent(b, {.kind = kMoveX, .startValue = 5, .endValue = 5});
    chart.AddNote(a, {.beat = 2}).AddNote(b, {.beat = 2.0f});
    Start(chart);
    // A reference to the chart that the running scene uses, so the change further down reaches the
    // judgement code.
    auto& data = *Managers::LevelManager::LevelData()->UsingChart;
    ProgressManager::SetNowTime(2.0f);
    UpdateTracksAt(2.0f);
    // A touch on track 0 only judges both, at the earlier nearest time.
    JudgementManager::JudgeTouch(Engine::Vector3(960, 540, 0), static_cast<int>(Engine::TouchPhase::Began), 0, 0);
    // The touch at the screen centre meets track 0 alone, as track 1 stands at x 5 and its outer
    // area begins at 3.7. Its note can only have been taken through the binding.
    EXPECT_TRUE(TrackAt(a).Notes()[0]->IsPreJudged);
    EXPECT_TRUE(TrackAt(b).Notes()[0]->IsPreJudged);
    EXPECT_TRUE(TrackAt(a).IsTouching);
    // JudgeTouch passes the judgement down the chain, but the touching and flicking flags reach
    // the bound track only in this call.
    JudgementManager::UpdateBindingTracks();
    EXPECT_TRUE(TrackAt(b).IsTouching);
    EXPECT_TRUE(TrackAt(b).IsFlicking);

    (*data.Tracks)[1]->BindingJudgementIndex = 0;
    TrackAt(a).IsTouching = true;
    // Cleared so that a true value afterwards shows that the flag was passed on again and is not
    // left from before.
    TrackAt(b).IsTouching = false;
    JudgementManager::UpdateBindingTracks(); // ends although the chain loops
    EXPECT_TRUE(TrackAt(b).IsTouching);
}

// Finger 19 is the highest that counts, and 20 leaves the track untouched. Both land at the screen
// centre, on the track at x 0, so only the id can make the difference.
TEST_F(GameplayTablesTest, FingerFlagsIgnoreHighFingerIdsAndClearOnCancel) {
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.beat = 30});
    Start(chart);
    UpdateTracksAt(1.0f);
    const int began = static_cast<int>(Engine::TouchPhase::Began);
    JudgementManager::JudgeTouch(Engine::Vector3(960, 540, 0), began, 0, 20);
    EXPECT_FALSE(TrackAt(0).IsTouching);
    JudgementManager::JudgeTouch(Engine::Vector3(960, 540, 0), began, 0, 19);
    EXPECT_TRUE(TrackAt(0).IsFingerTouchings[19]);
    // Landing alone sets the flick flag too, without any move.
    EXPECT_TRUE(TrackAt(0).IsFlicking);
    JudgementManager::JudgeTouch(Engine::Vector3(960, 540, 0), static_cast<int>(Engine::TouchPhase::Canceled), 0, 19);
    EXPECT_FALSE(TrackAt(0).IsFingerTouchings[19]);
}

TEST_F(GameplayTablesTest, DoubleFlicksPairByKeyAndTheBuildIsLogged) {
    ChartText chart;
    const int a = chart.AddTrack();
    const int b = chart.AddTrack();
    chart.AddNote(a, {.type = 2, .beat = 2, .key = 1, .num = 0})
        .AddNote(b, {.type = 2, .beat = 2.5f, .key = 1, .num = 1})
        .AddNote(b, {.type = 2, .beat = 3, .key = 1, .num = 1})
        .AddNote(a, {.type = 2, .beat = 4, .key = 9, .num = 1})
        .AddNote(a, {.type = 0, .beat = 5, .attribute = 1});
    Start(chart);
    // The cast gives null for a note of another kind. Notes are numbered in the order they were
    // added to their track, so (b, 1) is the double flick at 3 s.
    auto dflick = [](int track, int note) {
        return dynamic_cast<Controls::DFlickControl*>(TrackAt(track).Notes()[static_cast<size_t>(note)].get());
    };
    // A third note of a key pairs with the first, which then points to it; the second still points to the first.
    EXPECT_EQ(dflick(a, 0)->OtherDFlick, dflick(b, 1));
    EXPECT_EQ(dflick(b, 1)->OtherDFlick, dflick(a, 0));
    EXPECT_EQ(dflick(b, 0)->OtherDFlick, dflick(a, 0));
    EXPECT_EQ(dflick(a, 1)->OtherDFlick, dflick(a, 1)); // unpaired: itself
    // The version comes from the "#4" line that ChartText writes, and the count "in chart" from
    // its header, which leaves out the fake note. Four double flicks and one fake click make the
    // 5.
    EXPECT_TRUE(log.Contains("Chart Version : 4\nTotal Tracks : 2\nTotal Notes(with fake) : 5\n"
                             "Total Notes(only real) : 4\nTotal Notes(only real in chart) : 4\n"
                             "Total Notes(only fake) : 1\n"));
    // The real notes are worked out as 100 - 4 = 96; the last argument is the count given by the
    // chart and is printed beside it for comparison.
    EXPECT_EQ(Managers::InstantiateManager::BuildLog(4, 3, 100, 4, 96),
              "Chart Version : 4\nTotal Tracks : 3\nTotal Notes(with fake) : 100\nTotal Notes(only real) : 96\n"
              "Total Notes(only real in chart) : 96\nTotal Notes(only fake) : 4\n");
}

TEST_F(GameplayTablesTest, AFakeNoteGivesItsViewBackAfterItsTimeAndTakesOneWhenTheClockGoesBack) {
    ChartText chart;
    const int t = chart.AddTrack();
    chart.AddNote(t, {.type = 0, .beat = 2, .attribute = 1});
    Start(chart);
    auto& note = *TrackAt(t).Notes()[0];
    // The pool counts the views that are free, so a note that takes one lowers the count by 1.
    const auto* pool = Managers::NotePoolManager::Instance()->PoolOf(Data::NoteType::Click);
    // One second before its time the note is already in view and holds an instance from the pool.
    ASSERT_TRUE(StepUntil([] { return ProgressManager::NowTime() >= 1.0f; }));
    EXPECT_NE(note.NoteInstance, nullptr);
    EXPECT_EQ(pool->Count(), Managers::NotePoolManager::kPoolLength - 1);
    // The note's time is 2 s, and by 2.2 s its view is back in the pool. It is marked as out of
    // time and not as judged, since a fake note takes no part in judgement.
    ASSERT_TRUE(StepUntil([] { return ProgressManager::NowTime() > 2.2f; }));
    EXPECT_TRUE(note.IsFakeOutOfTime);
    EXPECT_FALSE(note.IsJudged);
    EXPECT_EQ(note.NoteInstance, nullptr);
    EXPECT_EQ(pool->Count(), Managers::NotePoolManager::kPoolLength);
    // Moves the clock back and updates the track and then its notes by hand. No frame runs in
    // between, so the time is exactly 1.5 s when the note looks at it.
    ProgressManager::SetNowTime(1.5f);
    TrackAt(t).UpdateTrack();
    TrackAt(t).UpdateNotes();
    EXPECT_NE(note.NoteInstance, nullptr);
    // The mark follows the clock in both directions and is cleared once the note lies ahead again.
    EXPECT_FALSE(note.IsFakeOutOfTime);
}

// Does not call Start, as that would set a level. The registered return scene only raises a flag,
// which shows that the game scene asked for it.
TEST_F(GameplayTablesTest, AGameSceneWithoutALevelLoadsItsReturnSceneAndBuildsNothing) {
    bool returned = false;
    Engine::SceneManager::Register("CentralScene", [&returned] { returned = true; });
    GameScene::Register();
    Engine::SceneManager::LoadScene(GameScene::kName);
    // More than one step, because the game scene must load before it can ask for another scene,
    // and that one then has to load too.
    Step(3);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(Managers::LevelManager::HasLevel());
    EXPECT_FALSE(Managers::StateManager::IsPlaying());
}

// The judgement event is reached without a scene, so a listener left on it would be called after
// its manager had gone. The count has to fall from 1 to 0 when the scene is replaced.
TEST_F(GameplayTablesTest, TheScoreManagerStopsCountingWhenItsSceneGoes) {
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.beat = 30});
    Start(chart);
    EXPECT_EQ(JudgementManager::OnNoteJudged().count(), 1u);
    Engine::SceneManager::Register("Elsewhere", [] {});
    Engine::SceneManager::LoadScene("Elsewhere");
    Step();
    EXPECT_EQ(JudgementManager::OnNoteJudged().count(), 0u);
    // Takes a fraction and writes it as a percentage with two decimals. It needs no instance,
    // which is why it can be checked after the scene is gone.
    EXPECT_EQ(Managers::ScoreManager::AccuracyText(0.75f), "75.00%");
    EXPECT_EQ(Managers::ScoreManager::AccuracyText(1.0f), "100.00%");
}

TEST_F(GameplayTablesTest, AVibrationAssetWithoutATypeLeavesOnlyThatTypeSilent) {
    auto asset = std::make_shared<Data::DataAssets::VibrationDataObject>();
    // Four of the five note types are named and DFlick is left out.
    asset->judgeNoteVibration->volumes = {{"Click", 0.6f, 0.7f, 0.02f},
                                          {"Drag", 0.3f, 0.4f, 0.015f},
                                          {"Hold", 0.5f, 0.3f, 0.04f},
                                          {"Flick", 0.7f, 0.8f, 0.025f}};
    const auto table = Managers::DataManager::BuildHapticTable(asset.get());
    EXPECT_EQ(table.size(), 4u);
    // The missing type gets no entry at all, rather than one with zero strength, so a reader of
    // the table must be ready not to find it.
    EXPECT_EQ(table.count(Data::NoteType::DFlick), 0u);
    EXPECT_TRUE(log.ContainsError("\"DFlick\""));
    // Exactly one error: the types that are present must not be reported along with the missing
    // one.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

// Needs no fixture, since Parse works on text alone. The good text has a comment line, a blank
// line, a comment after a sample and a last line without a newline, and still gives five samples.
TEST(TouchScriptTest, ReadsSamplesAndNamesTheLineItCannotRead) {
    const auto samples = Replay::TouchScript::Parse("# replay\n1.5 3 began 100 200\n\n2 3 moved 110.5 200 # on\n"
                                                    "2.5 3 stationary 110 200\n3 3 ended 110 200\n3 4 canceled 0 0");
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[0].time, 1.5);
    EXPECT_EQ(samples[0].finger, 3);
    EXPECT_EQ(samples[1].phase, Engine::TouchPhase::Moved);
    EXPECT_EQ(samples[1].position, Engine::Vector2(110.5f, 200));
    EXPECT_EQ(samples[4].phase, Engine::TouchPhase::Canceled);
    const std::pair<const char*, const char*> bad[] = {
        {"1 2 began 3", "line 1: expected TIME FINGER PHASE X Y"},
        {"\nx 2 began 3 4", "line 2: TIME is not a number"},
        {"1 2.5 began 3 4", "line 1: FINGER is not a whole number"},
        {"1 2 tapped 3 4", "line 1: PHASE is not one of"},
        {"1 2 began 3 y", "line 1: X and Y are not pixel numbers"},
        {"nan 2 began 3 4", "line 1: TIME is not a number"},
    };
    for (const auto& [text, reason] : bad) {
        try {
            Replay::TouchScript::Parse(text);
            // Reached only when Parse returns normally; without it a bad text that was accepted
            // would pass unnoticed.
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace ORVANE::Gameplay::Testing
