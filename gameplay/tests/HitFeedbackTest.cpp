// What answers a hit besides the score: hit sounds read back from the manual output device, pooled hit effects on
// the engine clock, and haptics merged per frame. Charts run at 60 bpm (a beat is a second).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioSample.h"
#include "audio/TolAudio.h"
#include "data/levels/VibrationDataObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/device/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gameplay/controls/HitEffectControl.h"
#include "gameplay/managers/HapticManager.h"
#include "gameplay/managers/HitEffectManager.h"
#include "gameplay/managers/HitSoundManager.h"
#include "gameplay/tests/GameplayFixture.h"
#include "services/global/GlobalSettings.h"
#include "services/global/GlobalUnlockSystem.h"
#include "services/global/OrvPrefs.h"

namespace ORVANE::Gameplay::Testing {
namespace {

using Controls::HitEffectControl;
using Managers::HapticManager;
using Managers::HitAccuracy;
using Managers::HitEffectManager;
using Managers::HitSoundManager;

// One level run with every block of the manual output kept (left channel), and for each judgement the number of
// output frames rendered when its game frame ended: its sound can only start from there.
struct Heard {
    std::vector<float> left;
    std::vector<size_t> judgedAt;

    // The first output frame at or after `from` that is not silent, or npos.
    size_t FirstSound(size_t from, size_t to) const {
        for (size_t i = from; i < std::min(to, left.size()); ++i) {
            if (left[i] != 0.0f) {
                return i;
            }
        }
        return std::string::npos;
    }
    float Peak(size_t from, size_t to) const {
        float peak = 0;
        for (size_t i = from; i < std::min(to, left.size()); ++i) {
            peak = std::max(peak, std::fabs(left[i]));
        }
        return peak;
    }
};

class HitFeedbackTest : public GameplayFixture {
protected:
    Heard PlayAndListen(const ChartText& chart) {
        Heard heard;
        heard.left.reserve(48000 * 20);
        Tolvex::Audio::TolAudio::SetManualOutputListener([&heard](const float* frames, int count) {
            for (int i = 0; i < count; ++i) {
                heard.left.push_back(frames[2 * i]);
            }
        });
        // The listener goes with the run, however it ends.
        struct StopListening {
            ~StopListening() { Tolvex::Audio::TolAudio::SetManualOutputListener(nullptr); }
        } stop;
        Replay::LevelRun run(LevelOf(chart.Read()), nullptr, std::nullopt);
        run.Run([this] { host.Step(); }, true,
                [&] {
                    while (heard.judgedAt.size() < run.Judgements().size()) {
                        heard.judgedAt.push_back(heard.left.size());
                    }
                    return true;
                });
        return heard;
    }

    // Steps frames in real time (the samples are made on worker threads) until the condition holds.
    ::testing::AssertionResult WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 10000; ++i) {
            if (condition()) {
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host.Step();
        }
        return ::testing::AssertionFailure() << "the condition did not hold within 10 s";
    }

    static size_t FrameLength() { return static_cast<size_t>(Engine::AudioSettings::outputSampleRate() / 60); }
};

TEST_F(HitFeedbackTest, EachJudgedNoteSoundsFromTheFrameOfItsJudgement) {
    ChartText chart;
    const int track = chart.AddTrack();
    chart.AddNote(track, {.type = 0, .beat = 2.0f});
    chart.AddNote(track, {.type = 1, .beat = 3.0f});
    chart.AddNote(track, {.type = 4, .beat = 4.0f});
    const Heard heard = PlayAndListen(chart);
    ASSERT_EQ(heard.judgedAt.size(), 3u);
    const size_t frame = FrameLength();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        const size_t at = heard.judgedAt[i];
        // Silent for the frame before, sounding within the output of the frame after.
        EXPECT_EQ(heard.FirstSound(at - frame, at), std::string::npos);
        const size_t start = heard.FirstSound(at, at + frame);
        EXPECT_NE(start, std::string::npos);
    }
    // Before the first judgement nothing sounded at all (the level has no music).
    EXPECT_EQ(heard.FirstSound(0, heard.judgedAt[0]), std::string::npos);
    const auto& samples = HitSoundManager::AudioSamples();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0]->Channel(), 1000);
    EXPECT_EQ(samples[1]->Channel(), 2000);
    EXPECT_EQ(samples[2]->Channel(), 3000);
}

// (volume, whether anything sounds): below 0.01 nothing plays at all.
class HitSoundVolumeTest : public HitFeedbackTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(HitSoundVolumeTest, AVolumeBelowOneHundredthPlaysNothing) {
    const auto [volume, sounds] = GetParam();
    Global::GlobalSettings::CurrentSettings().HitSoundVolume = volume;
    ChartText chart;
    chart.AddNote(chart.AddTrack(), {.type = 0, .beat = 2.0f});
    const Heard heard = PlayAndListen(chart);
    ASSERT_EQ(heard.judgedAt.size(), 1u);
    const float peak = heard.Peak(0, heard.left.size());
    if (sounds) {
        EXPECT_GT(peak, 0.0f);
        EXPECT_LE(peak, volume * 1.0001f); // the clip peaks below 1
    } else {
        EXPECT_EQ(peak, 0.0f);
    }
    EXPECT_EQ(HitSoundManager::HitSoundVolume(), volume);
}

INSTANTIATE_TEST_SUITE_P(Volumes, HitSoundVolumeTest,
                         ::testing::Values(std::make_pair(0.005f, false), std::make_pair(0.01f, true)));

TEST_F(HitFeedbackTest, TwoClicksOnTwoTracksInOneFrameBothSound) {
    // Two clicks at 2 s on two tracks, then one alone at 4 s.
    ChartText chart;
    const int left = chart.AddTrack();
    const int right = chart.AddTrack();
    chart.AddNote(left, {.type = 0, .beat = 2.0f, .x = -3.0f});
    chart.AddNote(right, {.type = 0, .beat = 2.0f, .x = 3.0f});
    chart.AddNote(left, {.type = 0, .beat = 4.0f, .x = -3.0f});
    const Heard heard = PlayAndListen(chart);
    ASSERT_EQ(heard.judgedAt.size(), 3u);
    ASSERT_EQ(heard.judgedAt[0], heard.judgedAt[1]);
    // Two voices of the same sound from the same output frame: twice the lone click, frame for frame.
    const size_t both = heard.FirstSound(heard.judgedAt[0], heard.judgedAt[2]);
    const size_t alone = heard.FirstSound(heard.judgedAt[2], heard.left.size());
    ASSERT_NE(both, std::string::npos);
    ASSERT_NE(alone, std::string::npos);
    EXPECT_EQ(both - heard.judgedAt[0], alone - heard.judgedAt[2]);
    for (size_t i = 0; i < 2000; ++i) {
        ASSERT_NEAR(heard.left[both + i], 2.0f * heard.left[alone + i], 1e-5f) << "output frame " << i;
    }
    // Each track's click goes to the channel of its track; the last one was on track 0.
    EXPECT_EQ(HitSoundManager::AudioSamples()[0]->Channel(), 1000);
}

TEST_F(HitFeedbackTest, AStoredSoundThatIsMissingOrLockedIsResetToDefault) {
    auto& settings = Global::GlobalSettings::CurrentSettings();
    settings.ClickSoundResId = "Chime";   // made, but not unlocked for clicks
    settings.DragSoundResId = "Vanished"; // no such sound
    settings.FlickSoundResId = "Annular"; // open to everyone
    HitSoundManager::Create(nullptr);
    ASSERT_TRUE(WaitFor([] { return HitSoundManager::IsLoaded(); }));
    EXPECT_EQ(settings.ClickSoundResId, "Default");
    EXPECT_EQ(settings.DragSoundResId, "Default");
    EXPECT_EQ(settings.FlickSoundResId, "Annular");
    const auto stored = Global::OrvPrefs::GetClass<Global::GlobalSettings>("Global_Settings", {});
    EXPECT_EQ(stored.ClickSoundResId, "Default");
    EXPECT_EQ(stored.DragSoundResId, "Default");
    EXPECT_EQ(stored.FlickSoundResId, "Annular");
    EXPECT_TRUE(log.Contains("Loaded HitSound : index0, clipNoteSFX_Click_Default"));
    EXPECT_TRUE(log.Contains("Loaded HitSound : index2, clipNoteSFX_Flick_Annular"));

    // Picking another flick sound on the settings page swaps the clip of the same sample.
    const auto sample = HitSoundManager::AudioSamples()[2];
    auto chime = Engine::Resources::Load<Engine::AudioClip>(HitSoundManager::ResourcePath(2, "Chime"));
    auto change = HitSoundManager::SetHitSound(2, chime);
    ASSERT_TRUE(WaitFor([&] { return change.IsCompleted(); }));
    EXPECT_TRUE(log.Contains("Loaded HitSound : index2, clipNoteSFX_Flick_Chime"));
    EXPECT_EQ(HitSoundManager::AudioSamples()[2], sample);
    EXPECT_EQ(sample->AudioClip(), chime);

    // Once unlocked for clicks, the stored choice stays at the next set-up of a later run.
    Global::GlobalUnlockSystem::SetHitSoundUnlocked("Chime", "Click");
    EXPECT_TRUE(Global::GlobalUnlockSystem::IsHitSoundUnlocked("Chime", "Click"));
}

TEST_F(HitFeedbackTest, AnIndexWithoutASampleDoesNothingAndWarnsOnce) {
    // No manager was made: no sample exists.
    HitSoundManager::Play(1, 0);
    HitSoundManager::Play(1, 3);
    HitSoundManager::Play(7);
    HitSoundManager::RefreshVolumes();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 4u); // index 1 once, index 7, then indices 0 and 2
    HitSoundManager::RefreshVolumes();
    HitSoundManager::Play(0, 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 4u);
    EXPECT_TRUE(log.Contains("no hit sound for index 1"));
}

// ---- Hit effects ----

class HitEffectTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        ChartText chart;
        chart.AddNote(chart.AddTrack(), {.type = 0, .beat = 20.0f});
        Start(chart);
        manager = HitEffectManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // Pools of one template per accuracy, `length` each, of the given timing.
    void UsePools(int length, int frames, float seconds) {
        manager->hitEffects.clear();
        manager->hitEffectsLength.clear();
        for (int i = 0; i < 3; ++i) {
            manager->hitEffects.push_back(Engine::Template([frames, seconds](Engine::Transform* parent) {
                Engine::GameObject* root = Engine::GameObject::Create("Effect", parent);
                auto* control = root->AddComponent<HitEffectControl>();
                Engine::GameObject* sheet = Engine::GameObject::Create("sheet", root->transform());
                control->thisRenderer = sheet->AddComponent<Engine::MeshRenderer>();
                control->frameLength = frames;
                control->totalTime = seconds;
                return root;
            }));
            manager->hitEffectsLength.push_back(length);
        }
        manager->InitHitEffects();
    }

    // The effects now under the track (shown and still playing).
    std::vector<HitEffectControl*> Shown() const {
        std::vector<HitEffectControl*> shown;
        Engine::Transform* track = TrackAt(0).transform();
        for (int i = 0; i < track->childCount(); ++i) {
            if (auto* effect = track->GetChild(i)->gameObject()->GetComponent<HitEffectControl>()) {
                shown.push_back(effect);
            }
        }
        return shown;
    }

    static int FrameOf(const HitEffectControl& effect) {
        Engine::MaterialPropertyBlock block;
        effect.thisRenderer->GetPropertyBlock(block);
        return block.GetInt("_FrameIndex");
    }

    void Show(HitAccuracy accuracy) {
        HitEffectManager::ShowHitEffect(accuracy, TrackAt(0).transform(), Engine::Vector3(0.5f, 0, 0),
                                        Engine::Vector3(0, 0, 30));
    }

    // Moves the engine clock by `seconds` in one frame.
    void Advance(double seconds) {
        host.SetStep(seconds);
        host.Step();
    }

    HitEffectManager* manager = nullptr;
};

TEST_F(HitEffectTest, TenFramesOverHalfASecondShowFrameZeroFirstAndReturnAtTheLastHalfFrame) {
    UsePools(4, 10, 0.5f);
    Show(HitAccuracy::Precise);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    HitEffectControl& effect = *shown[0];
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(manager->PoolOf(0)->Count(), 3);
    // Placed on the track as asked, at the effect size.
    EXPECT_NEAR(effect.transform()->localPosition().x, 0.5f, 1e-6f);
    EXPECT_NEAR(effect.transform()->localEulerAngles().z, 30.0f, 1e-3f);

    // (elapsed, frame shown, still playing): index = elapsed / 0.5 * 10, nearest.
    struct Step {
        double elapsed;
        int frame;
        bool playing;
    };
    const Step steps[] = {{0.0, 0, true},  {0.024, 0, true}, {0.026, 1, true},
                          {0.25, 5, true}, {0.474, 9, true}, {0.476, -1, false}};
    double at = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.elapsed));
        Advance(std::max(step.elapsed - at, 1e-6));
        at = std::max(step.elapsed, at + 1e-6);
        EXPECT_EQ(effect.IsPlaying(), step.playing);
        EXPECT_EQ(FrameOf(effect), step.frame);
    }
    // Back in its pool, under the manager, inactive.
    EXPECT_EQ(manager->PoolOf(0)->Count(), 4);
    EXPECT_EQ(effect.transform()->parent(), manager->transform());
    EXPECT_FALSE(effect.gameObject()->activeSelf());
}

TEST_F(HitEffectTest, AFifthEffectFromAPoolOfFourIsMadeAndKept) {
    UsePools(4, 10, 0.5f);
    for (int i = 0; i < 5; ++i) {
        Show(HitAccuracy::Great);
    }
    EXPECT_EQ(Shown().size(), 5u);
    EXPECT_EQ(manager->PoolOf(1)->Count(), 0);
    EXPECT_EQ(manager->PoolOf(0)->Count(), 4); // other accuracies untouched
    Advance(0.3);
    Advance(0.3);
    EXPECT_EQ(Shown().size(), 0u);
    EXPECT_EQ(manager->PoolOf(1)->Count(), 5);
}

TEST_F(HitEffectTest, AMissShowsNothingAndABrokenTimingReturnsAtOnce) {
    UsePools(4, 10, 0.5f);
    Show(HitAccuracy::Miss);
    EXPECT_EQ(Shown().size(), 0u);
    EXPECT_EQ(manager->ShownCount(), 0);

    struct Case {
        int frames;
        float seconds;
    };
    for (const Case c : {Case{10, 0.0f}, Case{10, -1.0f}, Case{0, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames over " + std::to_string(c.seconds));
        UsePools(4, c.frames, c.seconds);
        Show(HitAccuracy::Blur);
        ASSERT_EQ(Shown().size(), 1u);
        HitEffectControl* effect = Shown()[0];
        Advance(1.0 / 60.0);
        EXPECT_FALSE(effect->IsPlaying());
        EXPECT_EQ(effect->PlayingIndex(), -1);
        EXPECT_EQ(FrameOf(*effect), -1);
        EXPECT_EQ(manager->PoolOf(2)->Count(), 4);
    }
}

TEST_F(HitEffectTest, TheContentEffectsArePooledWithTheScene) {
    // Pool sizes and timings come from the content's hit-effect asset.
    EXPECT_EQ(manager->PoolOf(0)->Count(), 24);
    EXPECT_EQ(manager->PoolOf(1)->Count(), 16);
    EXPECT_EQ(manager->PoolOf(2)->Count(), 12);
    Show(HitAccuracy::Precise);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->frameLength, 10);
    EXPECT_FLOAT_EQ(Shown()[0]->TotalTime(), 0.4f);
    EXPECT_EQ(FrameOf(*Shown()[0]), -1); // until its first update
    Advance(1.0 / 60.0);
    EXPECT_EQ(FrameOf(*Shown()[0]), 0);
}

// ---- Haptics ----

class HapticTest : public Engine::Testing::EngineFixture {
protected:
    // Steps of 1/64 s keep the engine clock exact.
    void SetUp() override { host.SetStep(1.0 / 64.0); }
    void Frame() {
        host.Step();
        HapticManager::OnUpdate();
    }
};

TEST_F(HapticTest, FourRequestsInOneFrameMergeIntoOneOfTheLargestValues) {
    host.Step(8); // past the first 0.05 s
    HapticManager::PrepareHaptic({"Click", 0.2f, 0.9f, 0.01f});
    HapticManager::PrepareHaptic({"Drag", 0.5f, 0.1f, 0.02f});
    HapticManager::PrepareHaptic({"Hold", 0.3f, 0.4f, 0.08f});
    HapticManager::PrepareHaptic({"Flick", 0.4f, 0.2f, 0.03f});
    HapticManager::OnUpdate();
    auto played = Engine::Haptics::played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].intensity, 0.5f);
    EXPECT_EQ(played[0].sharpness, 0.9f);
    EXPECT_EQ(played[0].duration, 0.08f);
    HapticManager::OnUpdate();
    EXPECT_EQ(Engine::Haptics::played().size(), 1u); // nothing pending any more
}

TEST_F(HapticTest, AHitSoonAfterAHapticWaitsAndMergesWithWhatComesMeanwhile) {
    host.Step(8);
    HapticManager::PrepareHaptic({"Click", 0.6f, 0.7f, 0.02f});
    HapticManager::OnUpdate(); // played at 0.125 s
    ASSERT_EQ(Engine::Haptics::played().size(), 1u);
    Frame();
    Frame(); // 0.03125 s later
    HapticManager::PrepareHaptic({"Drag", 0.3f, 0.4f, 0.015f});
    HapticManager::OnUpdate();
    EXPECT_EQ(Engine::Haptics::played().size(), 1u);
    Frame(); // 0.046875 s: still waiting
    HapticManager::PrepareHaptic({"Hold", 0.5f, 0.3f, 0.04f});
    HapticManager::OnUpdate();
    EXPECT_EQ(Engine::Haptics::played().size(), 1u);
    Frame(); // 0.0625 s after the first: plays, merged
    auto played = Engine::Haptics::played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].intensity, 0.5f);
    EXPECT_EQ(played[1].sharpness, 0.4f);
    EXPECT_EQ(played[1].duration, 0.04f);
    EXPECT_FALSE(played[1].vibrated); // the desktop records without vibrating
}

TEST_F(HitFeedbackTest, AChordJudgedInOneFrameGivesOneHaptic) {
    Global::GlobalSettings::CurrentSettings().UsingHaptic = true;
    ChartText chart;
    // Three tracks in one place: one press held over the hold's length touches all three.
    chart.AddNote(chart.AddTrack(), {.type = 0, .beat = 2.0f});
    chart.AddNote(chart.AddTrack(), {.type = 1, .beat = 2.0f});
    chart.AddNote(chart.AddTrack(), {.type = 3, .beat = 2.0f, .hold = 1.0f});
    using Engine::TouchPhase;
    const std::vector<Replay::TouchSample> samples = {{2.0, 1, TouchPhase::Began, PointAt(0)},
                                                      {3.1, 1, TouchPhase::Ended, PointAt(0)}};
    const auto run = Play(chart, samples);
    ASSERT_EQ(run->Judgements().size(), 3u);
    for (const auto& judgement : run->Judgements()) {
        EXPECT_EQ(judgement.accuracy, HitAccuracy::Precise);
    }
    const auto asset = Engine::Resources::Load<Data::DataAssets::VibrationDataObject>("DataAssets/VibrationData");
    ASSERT_TRUE(asset);
    const auto volumes = asset->JudgeNoteHapticVolumes();
    float intensity = 0, sharpness = 0, duration = 0;
    for (const char* key : {"Click", "Drag", "Hold"}) {
        intensity = std::max(intensity, volumes.at(key).intensity);
        sharpness = std::max(sharpness, volumes.at(key).sharpness);
        duration = std::max(duration, volumes.at(key).duration);
    }
    // The hold's end plays none: one haptic in all.
    const auto played = Engine::Haptics::played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].intensity, intensity);
    EXPECT_EQ(played[0].sharpness, sharpness);
    EXPECT_EQ(played[0].duration, duration);
}

} // namespace
} // namespace ORVANE::Gameplay::Testing
