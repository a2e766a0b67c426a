// Replays of hand-made charts through the real game scene and the engine's input. Charts run at 60 bpm, so a beat
// is a second; frames read the clock at -3 s plus whole 1/60 s steps. Windows (content/DataAssets): Precise 0.045 s,
// Great 0.09 s, Blur 0.15 s; judge areas 1.0 (inner) and 1.3 (outer) half wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/controls/NoteControl.h"
#include "gameplay/tests/GameplayFixture.h"

namespace ORVANE::Gameplay::Testing {
namespace {

using Engine::TouchPhase;
using Managers::HitAccuracy;
using Replay::TouchSample;

void Tap(std::vector<TouchSample>& samples, double time, long long finger, Engine::Vector2 at, double length = 0.03) {
    samples.push_back({time, finger, TouchPhase::Began, at});
    samples.push_back({time + length, finger, TouchPhase::Ended, at});
}

class GameplayReplayTest : public GameplayFixture {};

TEST_F(GameplayReplayTest, ClicksEarlyAndLateInsideAndOutsideEachWindow) {
    // One click a second from 2 s; each is touched at its own offset from its time.
    const double offsets[] = {0.0, 0.03, 0.06, -0.06, 0.12, -0.12, -0.2, 0.2};
    ChartText chart;
    const int track = chart.AddTrack();
    std::vector<TouchSample> samples;
    for (int i = 0; i < 8; ++i) {
        chart.AddNote(track, {.type = 0, .beat = 2.0f + static_cast<float>(i)});
        Tap(samples, 2.0 + i + offsets[i], i + 1, PointAt(0));
    }
    const auto run = Play(chart, samples);
    // A touch is judged in the first frame at or after it; a note never touched is missed in the first frame more
    // than 0.15 s after its time (x + 0.1667).
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Precise, 2.0f},
                            {0, 1, HitAccuracy::Precise, 3.0333f},
                            {0, 2, HitAccuracy::Great, 4.0667f},
                            {0, 3, HitAccuracy::Great, 4.95f},
                            {0, 4, HitAccuracy::Blur, 6.1333f},
                            {0, 5, HitAccuracy::Blur, 6.8833f},
                            {0, 6, HitAccuracy::Miss, 8.1667f},
                            {0, 7, HitAccuracy::Miss, 9.1667f}});
    const auto& record = *run->Record();
    EXPECT_EQ(static_cast<int>(record.Precise), 2);
    EXPECT_EQ(static_cast<int>(record.Great), 2);
    EXPECT_EQ(static_cast<int>(record.Blur), 2);
    EXPECT_EQ(static_cast<int>(record.Miss), 2);
    // (2 + 0.75 * 2 + 0.2 * 2) / 8 * 2,000,000.
    EXPECT_EQ(static_cast<int>(record.ToFixedScore()), 975000);
    EXPECT_EQ(static_cast<int>(record.MaxCombo), 4);
}

TEST_F(GameplayReplayTest, ADragTouchedEarlyIsJudgedAtItsTime) {
    ChartText chart;
    const int track = chart.AddTrack();
    chart.AddNote(track, {.type = 1, .beat = 2.0f});
    std::vector<TouchSample> samples;
    Tap(samples, 1.9, 1, PointAt(0));
    const auto run = Play(chart, samples);
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Precise, 2.0f}});
    EXPECT_EQ(static_cast<int>(run->Record()->ToFixedScore()), 2000000);
}

TEST_F(GameplayReplayTest, ASlowMoveIsNoFlickButReachesADrag) {
    // A flick at 2 s and a drag at 3 s; one finger lands at 1.9 s and creeps 0.1 pixel a frame (6 px/s, below
    // 160 dpi / 10) until 3.1 s. A second track's flick gets a quick move at its time.
    ChartText chart;
    const int slow = chart.AddTrack();
    const int quick = chart.AddTrack();
    chart.AddEvent(quick, {.kind = 0, .startValue = 4, .endValue = 4});
    chart.AddNote(slow, {.type = 4, .beat = 2.0f}).AddNote(slow, {.type = 1, .beat = 3.0f});
    chart.AddNote(quick, {.type = 4, .beat = 2.5f});
    std::vector<TouchSample> samples;
    Engine::Vector2 at = PointAt(0);
    samples.push_back({1.9, 1, TouchPhase::Began, at});
    for (int frame = 1; frame <= 72; ++frame) {
        at.x += 0.1f;
        samples.push_back({1.9 + frame / 60.0, 1, TouchPhase::Moved, at});
    }
    samples.push_back({3.15, 1, TouchPhase::Ended, at});
    const Engine::Vector2 right = PointAt(4);
    samples.push_back({2.45, 2, TouchPhase::Began, right});
    samples.push_back({2.5, 2, TouchPhase::Moved, Engine::Vector2(right.x + 20, right.y)});
    samples.push_back({2.55, 2, TouchPhase::Ended, Engine::Vector2(right.x + 20, right.y)});
    const auto run = Play(chart, samples);
    ExpectJudgements(
        *run,
        {{0, 0, HitAccuracy::Miss, 2.1667f}, {1, 0, HitAccuracy::Precise, 2.5f}, {0, 1, HitAccuracy::Precise, 3.0f}});
}

TEST_F(GameplayReplayTest, OneTouchJudgesTwoTracksWhoseNotesAreHalfAMillisecondApart) {
    // Three tracks on one place: notes at 2 s, 2.0005 s and 2.01 s. One tap at 2 s takes the first two; the third
    // is more than 0.001 s later, so it is dropped and missed.
    ChartText chart;
    for (int i = 0; i < 3; ++i) {
        chart.AddTrack();
    }
    chart.AddNote(0, {.type = 0, .beat = 2.0f});
    chart.AddNote(1, {.type = 0, .beat = 2.0005f});
    chart.AddNote(2, {.type = 0, .beat = 2.01f});
    std::vector<TouchSample> samples;
    Tap(samples, 2.0, 1, PointAt(0));
    const auto run = Play(chart, samples);
    ExpectJudgements(
        *run,
        {{0, 0, HitAccuracy::Precise, 2.0f}, {1, 0, HitAccuracy::Precise, 2.0f}, {2, 0, HitAccuracy::Miss, 2.1667f}});
    // (2 + 0) / 3 * 2,000,000.
    EXPECT_EQ(static_cast<int>(run->Record()->ToFixedScore()), 1333333);
}

TEST_F(GameplayReplayTest, AnOuterOnlyTouchJudgesTheTrackWithTheNearerCentreLine) {
    // Tracks at x -1.2 and 1.2: inner areas end at -0.2 and 0.2, outer areas reach 0.1 and -0.1. A touch at x 0.05
    // is in both outer areas only; the centre line of the right track is nearer (1.15 against 1.25).
    ChartText chart;
    const int left = chart.AddTrack();
    const int right = chart.AddTrack();
    chart.AddEvent(left, {.kind = 0, .startValue = -1.2f, .endValue = -1.2f});
    chart.AddEvent(right, {.kind = 0, .startValue = 1.2f, .endValue = 1.2f});
    chart.AddNote(left, {.type = 0, .beat = 2.0f}).AddNote(right, {.type = 0, .beat = 2.0f});
    std::vector<TouchSample> samples;
    Tap(samples, 2.0, 1, PointAt(0.05f));
    const auto run = Play(chart, samples);
    ExpectJudgements(*run, {{1, 0, HitAccuracy::Precise, 2.0f}, {0, 0, HitAccuracy::Miss, 2.1667f}});
}

TEST_F(GameplayReplayTest, AnEndedTouchJudgesNothing) {
    // The finger lands far from the note's time and lifts exactly at it: the lift reaches nothing.
    ChartText chart;
    const int track = chart.AddTrack();
    chart.AddNote(track, {.type = 0, .beat = 2.0f}).AddNote(track, {.type = 1, .beat = 3.0f});
    std::vector<TouchSample> samples;
    samples.push_back({1.0, 1, TouchPhase::Began, PointAt(0)});
    samples.push_back({2.0, 1, TouchPhase::Ended, PointAt(0)});
    samples.push_back({2.5, 2, TouchPhase::Began, PointAt(0)});
    samples.push_back({3.0, 2, TouchPhase::Canceled, PointAt(0)});
    const auto run = Play(chart, samples);
    // The drag is reached by the second finger while down (from 2.85 s) and judged at its time; the cancel itself
    // reaches nothing.
    ExpectJudgements(*run, {{0, 0, HitAccuracy::Miss, 2.1667f}, {0, 1, HitAccuracy::Precise, 3.0f}});
}

TEST_F(GameplayReplayTest, AFakeNoteCountsNowhere) {
    ChartText chart;
    const int track = chart.AddTrack();
    chart.AddNote(track, {.type = 0, .beat = 2.0f, .attribute = 1}).AddNote(track, {.type = 0, .beat = 3.0f});
    std::vector<TouchSample> samples;
    Tap(samples, 2.0, 1, PointAt(0));
    Tap(samples, 3.0, 2, PointAt(0));
    const auto run = Play(chart, samples);
    ExpectJudgements(*run, {{0, 1, HitAccuracy::Precise, 3.0f}});
    EXPECT_EQ(static_cast<int>(run->Record()->NoteCount), 1);
    EXPECT_EQ(static_cast<int>(run->Record()->ToFixedScore()), 2000000);
}

TEST_F(GameplayReplayTest, PerfectTouchesTakeEveryKind) {
    // Every kind on two tracks: clicks, drags, flicks, a hold of 1.5 s, a double flick across the tracks, and a
    // chord of two clicks at once.
    ChartText chart;
    const int a = chart.AddTrack();
    const int b = chart.AddTrack();
    chart.AddEvent(b, {.kind = 0, .startValue = 3, .endValue = 3});
    chart.AddNote(a, {.type = 0, .beat = 2.0f})
        .AddNote(a, {.type = 1, .beat = 2.5f})
        .AddNote(a, {.type = 4, .beat = 3.0f})
        .AddNote(a, {.type = 3, .beat = 4.0f, .hold = 1.5f})
        .AddNote(a, {.type = 2, .beat = 6.0f, .key = 7, .num = 0})
        .AddNote(a, {.type = 0, .beat = 7.0f});
    chart.AddNote(b, {.type = 2, .beat = 6.5f, .key = 7, .num = 1})
        .AddNote(b, {.type = 0, .beat = 7.0f})
        .AddNote(b, {.type = 1, .beat = 4.5f});
    const auto perfect = Play(chart, std::nullopt);
    EXPECT_EQ(static_cast<int>(perfect->Record()->Precise), 9);
    EXPECT_EQ(static_cast<int>(perfect->Record()->ToFixedScore()), 2000000);
    EXPECT_EQ(perfect->Record()->ToComboState(), Data::Records::ScoreRecord::ComboState::AllPrecise);
}

TEST_F(GameplayReplayTest, NoTouchesMissEveryNote) {
    ChartText chart;
    const int a = chart.AddTrack();
    chart.AddNote(a, {.type = 0, .beat = 2.0f})
        .AddNote(a, {.type = 3, .beat = 3.0f, .hold = 1.0f})
        .AddNote(a, {.type = 2, .beat = 5.0f, .key = 1, .num = 0})
        .AddNote(a, {.type = 2, .beat = 5.5f, .key = 1, .num = 1});
    const auto run = Play(chart, std::vector<TouchSample>{});
    ASSERT_EQ(run->Judgements().size(), 4u);
    for (const auto& j : run->Judgements()) {
        EXPECT_EQ(j.accuracy, HitAccuracy::Miss);
    }
    EXPECT_EQ(static_cast<int>(run->Record()->ToFixedScore()), 0);
}

} // namespace
} // namespace ORVANE::Gameplay::Testing
