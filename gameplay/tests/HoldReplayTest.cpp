// Holds and double flicks replayed through the real game scene and input. Charts run at 60 bpm (a beat is a
// second); frames read the clock at -3 s plus whole 1/60 s steps, so a release is forgiven for three frames (0.05 s
// of real time) and turns the hold grey on the fourth. Windows: Precise 0.045 s, Great 0.09 s, Blur 0.15 s, Miss
// 0.12 s; a note left open is missed in the first frame more than 0.15 s after its end (end + 0.1667).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/host/PlatformEvents.h"
#include "gameplay/controls/DFlickControl.h"
#include "gameplay/controls/HoldControl.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/StateManager.h"
#include "gameplay/tests/GameplayFixture.h"

namespace ORVANE::Gameplay::Testing {
namespace {

using Engine::TouchPhase;
using Managers::HitAccuracy;
using Replay::TouchSample;

class HoldReplayTest : public GameplayFixture {
protected:
    // Plays the chart; `watch` runs after every frame with the song clock.
    std::unique_ptr<Replay::LevelRun> Run(const ChartText& chart, const std::vector<TouchSample>& samples,
                                          const std::function<void(float)>& watch = nullptr) {
        auto run = std::make_unique<Replay::LevelRun>(LevelOf(chart.Read()), nullptr, samples);
        run->Run([this] { host.Step(); }, true,
                 [&] {
                     if (watch && Managers::LevelManager::HasLevel()) {
                         watch(Managers::ProgressManager::NowTime());
                     }
                     return true;
                 });
        return run;
    }

    static Controls::HoldControl& HoldOf(int track, int note = 0) {
        return dynamic_cast<Controls::HoldControl&>(*TrackAt(track).Notes().at(static_cast<size_t>(note)));
    }
    static Controls::DFlickControl& DFlickOf(int track, int note) {
        return dynamic_cast<Controls::DFlickControl&>(*TrackAt(track).Notes().at(static_cast<size_t>(note)));
    }
};

TEST_F(HoldReplayTest, ALiftAfterThePressWindowEndsTheHoldForGoodAfterItsGrace) {
    // A 2 s hold at 2 s, pressed on time and lifted at 2.5 s; touched again from 3 s to 3.5 s.
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.type = 3, .beat = 2.0f, .hold = 2.0f});
    const std::vector<TouchSample> samples = {{2.0, 1, TouchPhase::Began, PointAt(0)},
                                              {2.5, 1, TouchPhase::Ended, PointAt(0)},
                                              {3.0, 2, TouchPhase::Began, PointAt(0)},
                                              {3.5, 2, TouchPhase::Ended, PointAt(0)}};
    std::map<int, bool> holding; // by frame step from the song start
    const auto run = Run(chart, samples,
                         [&](float now) { holding[static_cast<int>(std::lround(now * 60.0f))] = HoldOf(0).IsHolding; });
    // Released from the frame at 2.5 s (step 150): held through 2.5333 s, grey from 2.55 s (step 153) for good.
    EXPECT_TRUE(holding.at(149));
    EXPECT_TRUE(holding.at(152));
    EXPECT_FALSE(holding.at(153));
    EXPECT_FALSE(holding.at(185)); // touched again at 3.0833 s: still grey
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Miss, 4.1667f}});
}

TEST_F(HoldReplayTest, APauseDuringTheReleaseGraceDoesNotUseItUp) {
    // As above, lifted at 2.5 s; the app loses focus after the frame at 2.5167 s (two frames of the grace used),
    // comes back two seconds of real time later, and continue counts down three more.
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.type = 3, .beat = 2.0f, .hold = 2.0f});
    const std::vector<TouchSample> samples = {{2.0, 1, TouchPhase::Began, PointAt(0)},
                                              {2.5, 1, TouchPhase::Ended, PointAt(0)}};
    std::map<int, bool> holding; // by frame step from the song start, while playing
    bool noticed = false;
    int pausedFrames = 0;
    bool heldWhilePaused = true;
    const auto run = Run(chart, samples, [&](float now) {
        auto* state = Managers::StateManager::Instance();
        if (!Managers::StateManager::IsPlaying()) {
            if (state != nullptr && state->IsPaused() && noticed) {
                heldWhilePaused = heldWhilePaused && HoldOf(0).IsHolding;
                if (++pausedFrames == 120) {
                    Engine::PlatformEvents::PostFocus(true);
                } else if (pausedFrames == 121) {
                    state->ContinueGame().Forget();
                }
            }
            return;
        }
        holding[static_cast<int>(std::lround(now * 60.0f))] = HoldOf(0).IsHolding;
        if (!noticed && now > 2.51f) {
            noticed = true;
            Engine::PlatformEvents::PostFocus(false);
        }
    });
    EXPECT_GE(pausedFrames, 120 + 180); // the pause screen, then the count-down
    EXPECT_TRUE(heldWhilePaused);
    // The frame the pause came in and the frame play resumed in both read 2.5333 s with play stopped when the hold
    // was updated: the grace's third frame is the one at 2.55 s, and the hold turns grey at 2.5667 s.
    EXPECT_TRUE(holding.at(151));
    EXPECT_TRUE(holding.at(153));
    EXPECT_FALSE(holding.at(154));
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Miss, 4.1667f}});
}

TEST_F(HoldReplayTest, AShortHoldReleasedAtOnceKeepsItsPressAccuracy) {
    // A 0.3 s hold pressed 0.06 s late (Great) and lifted 0.03 s later: a short hold needs only the press.
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.type = 3, .beat = 2.0f, .hold = 0.3f});
    const auto run = Run(chart, {{2.06, 1, TouchPhase::Began, PointAt(0)}, {2.09, 1, TouchPhase::Ended, PointAt(0)}});
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Great, 2.3f}});
}

TEST_F(HoldReplayTest, ALongHoldIsForgivenItsLastFifthOfASecondOnly) {
    // Two 2 s holds at 2 s on two tracks 4 apart, both pressed on time: the left one lifted at 3.9 s (0.1 s before
    // its end), the right one at 3.7 s (0.3 s before).
    ChartText chart;
    const int left = chart.AddTrack();
    const int right = chart.AddTrack();
    chart.AddEvent(right, {.kind = 0, .startValue = 4, .endValue = 4});
    chart.AddNote(left, {.type = 3, .beat = 2.0f, .hold = 2.0f});
    chart.AddNote(right, {.type = 3, .beat = 2.0f, .hold = 2.0f});
    const std::vector<TouchSample> samples = {{2.0, 1, TouchPhase::Began, PointAt(0)},
                                              {2.0, 2, TouchPhase::Began, PointAt(4)},
                                              {3.7, 2, TouchPhase::Ended, PointAt(4)},
                                              {3.9, 1, TouchPhase::Ended, PointAt(0)}};
    bool rightGrey = false;
    const auto run = Run(chart, samples, [&](float) { rightGrey = rightGrey || !HoldOf(1).IsHolding; });
    EXPECT_TRUE(rightGrey);
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Precise, 4.0f}, {1, 0, HitAccuracy::Miss, 4.1667f}});
}

TEST_F(HoldReplayTest, APressOutsideTheMissWindowButInsideTheBlurWindowIsHeldAsAMiss) {
    // Pressed 0.1333 s late (the frame after 2.13 s): |now - time| > 0.12, yet inside 0.15; held to the end.
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.type = 3, .beat = 2.0f, .hold = 1.0f});
    const auto run = Run(chart, {{2.13, 1, TouchPhase::Began, PointAt(0)}, {3.1, 1, TouchPhase::Ended, PointAt(0)}});
    EXPECT_EQ(HoldOf(0).TargetAccuracy, HitAccuracy::Miss);
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Miss, 3.0f}});
}

TEST_F(HoldReplayTest, AFingerThatSlidesOffTheTrackStillHolds) {
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.type = 3, .beat = 2.0f, .hold = 1.0f});
    std::vector<TouchSample> samples = {{2.0, 1, TouchPhase::Began, PointAt(0)}};
    for (int i = 1; i <= 30; ++i) {
        samples.push_back({2.0 + i / 60.0, 1, TouchPhase::Moved, PointAt(0.2f * static_cast<float>(i))});
    }
    samples.push_back({3.1, 1, TouchPhase::Ended, PointAt(6)});
    const auto run = Run(chart, samples);
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Precise, 3.0f}});
}

TEST_F(HoldReplayTest, TheCheckPointIsTakenBeforeTheHoldingStateReadsIt) {
    // A 1 s hold lifted in the very frame of its last check point, 0.2 s before its end (the frame at 2.8 s, where
    // the lift at 2.79 s arrives): that frame's check point already sees the finger up, so the forgiveness test of
    // the same frame fails and the release runs out its grace. Were the holding state read before the check point,
    // the frame would still see the last check point held, forgive the rest, and judge Precise at 3 s.
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.type = 3, .beat = 2.0f, .hold = 1.0f});
    bool grey = false;
    const auto run = Run(chart, {{2.0, 1, TouchPhase::Began, PointAt(0)}, {2.79, 1, TouchPhase::Ended, PointAt(0)}},
                         [&](float) { grey = grey || !HoldOf(0).IsHolding; });
    EXPECT_TRUE(grey);
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Miss, 3.1667f}});
}

TEST_F(HoldReplayTest, ADoubleFlickWhoseFirstNoteIsNeverPressedMissesBoth) {
    // A pair on one track: the first at 2 s (a press), the second at 2.5 s (a flick), flicked on time.
    ChartText chart;
    const int track = chart.AddTrack();
    chart.AddNote(track, {.type = 2, .beat = 2.0f, .key = 7, .num = 0});
    chart.AddNote(track, {.type = 2, .beat = 2.5f, .key = 7, .num = 1});
    const Engine::Vector2 at = PointAt(0);
    const std::vector<TouchSample> samples = {{2.45, 1, TouchPhase::Began, at},
                                              {2.5, 1, TouchPhase::Moved, Engine::Vector2(at.x + 20, at.y)},
                                              {2.55, 1, TouchPhase::Ended, Engine::Vector2(at.x + 20, at.y)}};
    bool greyBeforeItsTime = false;
    const auto run = Run(chart, samples, [&](float now) {
        if (now < 2.4f && !DFlickOf(0, 1).CanJudge) {
            greyBeforeItsTime = true;
        }
    });
    EXPECT_TRUE(greyBeforeItsTime); // from 2.1667 s, once the first's Blur window has passed
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Miss, 2.1667f}, {0, 1, HitAccuracy::Miss, 2.6667f}});
}

// Two tracks 4 apart: the first note of a pair on the left, the second on the right.
ChartText PairOnTwoTracks(float firstBeat, float secondBeat) {
    ChartText chart;
    const int left = chart.AddTrack();
    const int right = chart.AddTrack();
    chart.AddEvent(right, {.kind = 0, .startValue = 4, .endValue = 4});
    chart.AddNote(left, {.type = 2, .beat = firstBeat, .key = 3, .num = 0});
    chart.AddNote(right, {.type = 2, .beat = secondBeat, .key = 3, .num = 1});
    return chart;
}

// A quick sideways move: a flick whose move arrives at `at`.
void Flick(std::vector<TouchSample>& samples, double at, long long finger, Engine::Vector2 point) {
    samples.push_back({at - 0.03, finger, TouchPhase::Began, point});
    samples.push_back({at, finger, TouchPhase::Moved, Engine::Vector2(point.x + 20, point.y)});
    samples.push_back({at + 0.03, finger, TouchPhase::Ended, Engine::Vector2(point.x + 20, point.y)});
}

TEST_F(HoldReplayTest, ASecondNoteFlickedBeforeItsPartnerIsPressedWaitsForIt) {
    // Both at 2 s; the second flicked at 1.97 s (the frame at 1.9833 s), the first pressed at 2.03 s (the frame at
    // 2.0333 s). The second is not judged at 2 s: it waits for its partner, and both are judged in one frame.
    std::vector<TouchSample> samples;
    Flick(samples, 1.97, 2, PointAt(4));
    samples.push_back({2.03, 1, TouchPhase::Began, PointAt(0)});
    samples.push_back({2.06, 1, TouchPhase::Ended, PointAt(0)});
    const auto run = Run(PairOnTwoTracks(2.0f, 2.0f), samples);
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Precise, 2.0333f}, {1, 0, HitAccuracy::Precise, 2.0333f}});
}

TEST_F(HoldReplayTest, AnUnpairedDoubleFlickIsItsOwnPartner) {
    // A first note whose key no other note shares, pressed on time.
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.type = 2, .beat = 2.0f, .key = 9, .num = 0});
    const auto run = Run(chart, {{2.0, 1, TouchPhase::Began, PointAt(0)}, {2.03, 1, TouchPhase::Ended, PointAt(0)}});
    EXPECT_EQ(DFlickOf(0, 0).OtherDFlick, &DFlickOf(0, 0));
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Precise, 2.0f}});
}

TEST_F(HoldReplayTest, TheWrongGestureLeavesADoubleFlickNoteOpen) {
    // The first pressed on time at 2 s; the second, at 2.5 s, only tapped: a press is no flick, so it is missed.
    const auto run = Run(PairOnTwoTracks(2.0f, 2.5f), {{2.0, 1, TouchPhase::Began, PointAt(0)},
                                                       {2.03, 1, TouchPhase::Ended, PointAt(0)},
                                                       {2.5, 2, TouchPhase::Began, PointAt(4)},
                                                       {2.53, 2, TouchPhase::Ended, PointAt(4)}});
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Precise, 2.0f}, {1, 0, HitAccuracy::Miss, 2.6667f}});
}

} // namespace
} // namespace ORVANE::Gameplay::Testing
