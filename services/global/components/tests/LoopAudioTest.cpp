/*
 * Tests the loop window's arithmetic on its own, then the playing component inside a small engine
 * scene. The scene tests build an object through Make, start it with Play and step the engine
 * until the source sounds, since the first start is delayed. From there they compare volume,
 * position and filter values with the figures that the window and fade rules give. Most use a 20 s
 * clip, which loops whole and leaves a long stretch at full volume between the fades.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/time/Time.h"
#include "services/global/GlobalSettings.h"
#include "services/global/components/LoopAudio.h"
#include "services/global/components/LoopAudioLowPass.h"

using Engine::GameObject;
using Engine::Vector2;
using ORVANE::Global::GlobalSettings;
using ORVANE::Global::Components::LoopAudio;
using ORVANE::Global::Components::LoopAudioLowPass;

namespace {

// The length is given in samples, so 20 s at this low rate takes 20000 of them in one channel.
std::shared_ptr<Engine::AudioClip> Clip(float seconds) {
    constexpr int kRate = 1000;
    return Engine::AudioClip::Create("song", static_cast<int>(seconds * kRate), 1, kRate);
}

class LoopAudioTest : public Engine::Testing::EngineFixture {
protected:
    // The source and the filter are put in the scene before the loop component is added, because
    // its Awake looks both up on the same object. playOnAwake is off by default, so range and clip
    // can be set afterwards without a routine already running.
    template <class T> T* Make(float clipSeconds, Vector2 range = {}) {
        LoadScene("Music", [] {
            GameObject* object = GameObject::Create("LoopAudio");
            object->AddComponent<Engine::AudioSource>();
            object->AddComponent<Engine::AudioLowPassFilter>();
        });
        GameObject* object = GameObject::Find("LoopAudio");
        T* loop = object->AddComponent<T>();
        loop->SetRange(range);
        loop->SetClip(Clip(clipSeconds));
        return loop;
    }
    // Steps until the first start of the window has happened (the 0.25 s delay).
    void StepToFirstStart(LoopAudio* loop) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(StepUntil([loop] { return loop->Source->isPlaying(); }));
    }
};

} // namespace

TEST(LoopAudioWindowTest, WindowOfEachClip) {
    struct Case {
        float length;
        bool all;
        Vector2 range;
        float start, end;
    };
    // In the 31 s case the middle rule gives 15.5 - 16.75 = -1.25, which is raised to 0, and the
    // end becomes 18.5. In the 40 s case with 30 to 31, the widened end of 48.5 is cut to 40.
    const Case cases[] = {
        {20, false, {5, 10}, 0, 20},          // short clips loop whole
        {100, false, {0, 0}, 33.25f, 51.75f}, // no start given: around the middle, 18.5 s long
        {100, false, {40, 42}, 40, 58.5f},    // a given window under 3.5 s becomes 18.5 s
        {100, false, {40, 70}, 40, 70},       {100, true, {7, 8}, 0, 99.9f},
        {31, false, {0, 0}, 0, 18.5f}, // would start before the clip
        {40, false, {30, 31}, 30, 40}, // would end after the clip
        {40, false, {10, 90}, 10, 40},
    };
    for (const Case& c : cases) {
        // Compared with a tolerance because values such as 99.9 have no exact float form.
        const LoopAudio::Window window = LoopAudio::ComputeWindow(c.length, c.all, c.range);
        EXPECT_NEAR(window.start, c.start, 1e-4) << c.length << " " << c.range.x << " " << c.range.y;
        EXPECT_NEAR(window.end, c.end, 1e-4) << c.length << " " << c.range.x << " " << c.range.y;
    }
}

TEST_F(LoopAudioTest, FadesInAlongTheCurveAfterEveryStart) {
    LoopAudio* loop = Make<LoopAudio>(100, {40, 60});
    loop->Play(false);
    StepToFirstStart(loop);
    // The margin allows for the little that has played by the time the step is observed.
    EXPECT_NEAR(loop->Source->time(), 40, 0.05);
    const float started = Engine::Time::time();
    // The linear curve: half the volume half-way through the 1.75 s fade, full after it.
    ASSERT_TRUE(StepUntil([&] { return Engine::Time::time() - started >= 0.875f - 1e-4f; }));
    // Compares with the time that really passed, as a step need not land exactly on 0.875 s; the
    // next check then pins the value near one half.
    EXPECT_NEAR(loop->Source->volume(), (Engine::Time::time() - started) / 1.75f, 0.02f);
    EXPECT_NEAR(loop->Source->volume(), 0.5f, 0.02f);
    ASSERT_TRUE(StepUntil([&] { return Engine::Time::time() - started > 2; }));
    EXPECT_FLOAT_EQ(loop->Source->volume(), 1);
    // Fading out before the end, then back to the start of the window.
    ASSERT_TRUE(StepUntil([&] { return Engine::Time::time() - started > 19.5f; }, 2000));
    // The window of 40 to 60 lasts 20 s, so less than 0.5 s is left and the linear fade is below
    // 0.5 / 1.75, about 0.29.
    EXPECT_LT(loop->Source->volume(), 0.5f);
    // The source is past 59 s here, so a position under 41 can only follow a restart.
    ASSERT_TRUE(StepUntil([&] { return loop->Source->time() < 41; }, 200));
    EXPECT_NEAR(loop->Source->time(), 40, 0.1);
}

TEST_F(LoopAudioTest, TheGlobalFactorIsTheMusicVolumeOnlyWhenAsked) {
    GlobalSettings::CurrentSettings().MusicVolume = 0.5f;
    LoopAudio* loop = Make<LoopAudio>(20);
    loop->volumeFactor = 0.8f;
    loop->Play(false);
    // Play sets the global factor at once, so this can be checked before any sound starts.
    EXPECT_FLOAT_EQ(loop->VolumeFactorReal(), 0.8f);
    loop->Play(true);
    // 0.8 times the setting of 0.5.
    EXPECT_FLOAT_EQ(loop->VolumeFactorReal(), 0.4f);
    StepToFirstStart(loop);
    // Steps past the 1.75 s fade-in, so the fade factor is 1 and only the other two factors
    // remain.
    Step(150);
    EXPECT_FLOAT_EQ(loop->Source->volume(), 0.4f);
    loop->DoVolumeFactor(0.2f, 0.5f);
    // Long enough for the 0.5 s tween to finish; the volume is then 0.2 * 0.5 = 0.1.
    Step(40);
    EXPECT_FLOAT_EQ(loop->Source->volume(), 0.1f);
}

TEST_F(LoopAudioTest, StopEndsTheSoundAndStopRoutineOnlyKeepsIt) {
    LoopAudio* loop = Make<LoopAudio>(20);
    loop->Play(false);
    StepToFirstStart(loop);
    loop->StopRoutineOnly();
    // Many steps pass without the routine, to show that the source does not depend on it to keep
    // sounding.
    Step(200);
    EXPECT_TRUE(loop->Source->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->Source->isPlaying());
}

TEST_F(LoopAudioTest, WaitsForAClip) {
    LoopAudio* loop = Make<LoopAudio>(20);
    // The clip is removed before Play so that the routine has to wait in its polling loop.
    loop->SetClip(nullptr);
    loop->Play(false);
    // Longer than the 0.25 s start delay, so the silence comes from the missing clip and not from
    // the delay.
    Step(60);
    EXPECT_FALSE(loop->Source->isPlaying());
    loop->SetClip(Clip(20));
    StepToFirstStart(loop);
}

TEST_F(LoopAudioTest, LowPassFadesInAndBackOut) {
    auto* loop = Make<LoopAudioLowPass>(20);
    loop->passFreq = 800;
    loop->passRes = 2;
    loop->passVolume = 0.5f;
    loop->passDuration = 1;
    loop->Play(false);
    StepToFirstStart(loop);
    // Gets the fade-in out of the way, so later volume changes come from the filter's factor
    // alone.
    Step(150);
    auto* filter = loop->Pass();
    ASSERT_NE(filter, nullptr);
    loop->SetLowPassOn(true);
    // Still inside the 1 s pass fade, so the cutoff must lie strictly between the off value and
    // the target.
    Step(30);
    EXPECT_GT(filter->cutoffFrequency(), 800);
    EXPECT_LT(filter->cutoffFrequency(), 22000);
    // Together with the 30 steps before, this goes beyond 1 s, so all three tweens have reached
    // their targets.
    Step(40);
    EXPECT_FLOAT_EQ(filter->cutoffFrequency(), 800);
    EXPECT_FLOAT_EQ(filter->lowpassResonanceQ(), 2);
    EXPECT_FLOAT_EQ(loop->NowVolume(), 0.5f);
    // Local factor, global factor and fade are all 1 here, which leaves passVolume.
    EXPECT_FLOAT_EQ(loop->Source->volume(), 0.5f);
    loop->SetLowPassOn(false);
    // Switching off takes passDuration as well, so the off values are exact only after this many
    // steps.
    Step(70);
    EXPECT_FLOAT_EQ(filter->cutoffFrequency(), 22000);
    EXPECT_FLOAT_EQ(filter->lowpassResonanceQ(), 1);
    EXPECT_FLOAT_EQ(loop->Source->volume(), 1);
}

TEST_F(LoopAudioTest, ARestartStepDoesNotLowerTheFilteredVolumeAgain) {
    auto* loop = Make<LoopAudioLowPass>(100, {40, 60});
    // Never silent, so a second multiplication would show.
    loop->volumeCurve = Engine::AnimationCurve::Linear(0, 0.5f, 1, 1);
    loop->passVolume = 0.5f;
    // The filter's fade is over long before the window ends, so its factor is a steady 0.5 at the
    // restart.
    loop->passDuration = 0.1f;
    loop->SetLowPassOn(true);
    loop->Play(false);
    StepToFirstStart(loop);
    float before = loop->Source->volume();
    ASSERT_TRUE(StepUntil(
        [&] {
            // The first pass also begins below 41 s; the time condition keeps it from being taken
            // for the restart.
            if (loop->Source->time() < 41 && Engine::Time::time() > 10) {
                return true;
            }
            // Updated on each step except the restart, so it ends up holding the volume of the
            // step just before it.
            before = loop->Source->volume();
            return false;
        },
        2000));
    // The restart step leaves the volume as the step before set it.
    EXPECT_FLOAT_EQ(loop->Source->volume(), before);
    // The curve's lowest value of 0.5 times passVolume gives 0.25. Being clearly above 0 matters,
    // because halving a silent volume again would go unnoticed by the comparison above.
    EXPECT_GT(before, 0.2f);
}

TEST_F(LoopAudioTest, PlayOnAwakeStartsWithTheGlobalVolumeAndLoopsTheSource) {
    // Built without Make, because the flag has to be set while the scene is being set up, before
    // Awake reads it.
    LoadScene("Menu", [] {
        GameObject* object = GameObject::Create("LoopAudio");
        auto* source = object->AddComponent<Engine::AudioSource>();
        source->SetClip(Clip(20));
        object->AddComponent<LoopAudio>()->playOnAwake = true;
    });
    auto* loop = GameObject::Find("LoopAudio")->GetComponent<LoopAudio>();
    EXPECT_TRUE(loop->Source->loop());
    EXPECT_FALSE(loop->Source->playOnAwake());
    // No Play call is made here, so only Awake can have started the sound.
    StepToFirstStart(loop);
}
