/*
 * Checks a sound manager that keeps a small cache of loaded clips, using sounds from the test
 * content folder. The fixture builds a scene with one manager and one audio source and switches
 * audio to a manual device. A test then plays keys, steps frames, and looks either at the cache or
 * at samples it renders itself. Plays and renders build on one another within a test, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "services/global/GlobalSettings.h"
#include "ui/managers/UISoundManager.h"

using ORVANE::GameUI::Global::Managers::UISoundManager;

namespace {

class UISoundManagerTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
        // With the manual device the tests pull the samples through RenderManual, so loudness can
        // be measured as a number.
        Engine::AudioSettings::UseManualDevice(true);
        LoadScene("Sounds", [this] {
            Engine::GameObject* object = Engine::GameObject::Create("UISoundManager");
            manager = object->AddComponent<UISoundManager>();
            auto* source = object->AddComponent<Engine::AudioSource>();
            source->SetPlayOnAwake(false);
            manager->soundSource = source;
        });
    }

    // Plays and lets the load finish. The clip is read here first, so that the manager's asynchronous load
    // completes at the next frame instead of whenever the thread pool is done (frames run faster than files read).
    void PlayAndWait(const std::string& key, std::optional<float> volume = std::nullopt) {
        const bool found = Engine::Resources::Load<Engine::AudioClip>("Sounds/" + key) != nullptr;
        UISoundManager::Play(key, volume);
        Step(2);
        // A missing clip or a hit sound is not expected in the cache, so just the other keys are
        // checked. A failed ASSERT leaves this helper, not the test that called it.
        if (found && !key.starts_with(UISoundManager::kHitSoundsPrefix)) {
            ASSERT_TRUE(manager->SoundDict.contains(key)) << key;
        }
    }

    // Root mean square over both channels: 2400 frames give 4800 floats, and the sum of squares is
    // divided by 4800. The frame count must be above zero, or the division is 0 by 0.
    static double RenderRms(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        Engine::AudioSettings::RenderManual(out.data(), frames);
        double sum = 0;
        for (float v : out) {
            sum += static_cast<double>(v) * v;
        }
        return std::sqrt(sum / static_cast<double>(out.size()));
    }

    UISoundManager* manager = nullptr;
};

} // namespace

TEST_F(UISoundManagerTest, TheNinthKeyEvictsTheFirstCachedOne) {
    PlayAndWait("Key0");
    const auto first = manager->SoundDict.at("Key0");
    PlayAndWait("Key0"); // cached: loaded once, counted once
    EXPECT_EQ(manager->SoundDict.at("Key0"), first);
    EXPECT_EQ(UISoundManager::SoundLength(), 1);
    // Key0 to Key8 are nine keys for eight places, so caching Key8 pushes out Key0.
    for (int i = 1; i <= 8; ++i) {
        PlayAndWait("Key" + std::to_string(i));
    }
    EXPECT_EQ(UISoundManager::SoundLength(), 8);
    EXPECT_EQ(manager->SoundDict.size(), 8u);
    EXPECT_FALSE(manager->SoundDict.contains("Key0"));
    EXPECT_EQ(UISoundManager::KeyQueue().front(), "Key1");
    // Released: the resources load it afresh.
    EXPECT_NE(Engine::Resources::Load<Engine::AudioClip>("Sounds/Key0"), first);

    // Played again, it is loaded again and now evicts Key1: the order is that of first caching, not of use.
    PlayAndWait("Key1");
    PlayAndWait("Key0");
    EXPECT_TRUE(manager->SoundDict.contains("Key0"));
    EXPECT_FALSE(manager->SoundDict.contains("Key1"));
    EXPECT_EQ(UISoundManager::KeyQueue().back(), "Key0");
}

TEST_F(UISoundManagerTest, HitSoundsAndMissingSoundsAreNeverCached) {
    // Played twice, so that an entry made by either play would show up.
    PlayAndWait("HitSounds/NoteSFX_Click_0");
    PlayAndWait("HitSounds/NoteSFX_Click_0");
    PlayAndWait("NoSuchSound");
    EXPECT_TRUE(manager->SoundDict.empty());
    EXPECT_EQ(UISoundManager::SoundLength(), 0);
    EXPECT_TRUE(UISoundManager::KeyQueue().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(UISoundManagerTest, VolumeZeroIsSilentAndTheDefaultIsTheUiVolume) {
    RenderRms(4800);
    PlayAndWait("Long", 0.0f);
    EXPECT_EQ(RenderRms(2400), 0.0);
    // Long would otherwise still be running when the next play is measured.
    manager->soundSource->Stop();
    ORVANE::Global::GlobalSettings::CurrentSettings().UIVolume = 0.5f;
    PlayAndWait("Long");
    const double half = RenderRms(2400);
    manager->soundSource->Stop();
    ORVANE::Global::GlobalSettings::CurrentSettings().UIVolume = 1.0f;
    PlayAndWait("Long");
    const double full = RenderRms(2400);
    EXPECT_GT(half, 0.0);
    // Both windows follow the same steps after a fresh play, so they cover the same part of the
    // clip and differ by volume: 1.0 / 0.5 = 2.
    EXPECT_NEAR(full / half, 2.0, 0.05);
}

TEST_F(UISoundManagerTest, AnEvictedClipStillPlayingPlaysOn) {
    RenderRms(4800);
    PlayAndWait("Long");
    // Long and Key0 to Key6 fill the eight places. Key7 then evicts Long, and Key8 evicts Key0.
    for (int i = 0; i <= 8; ++i) {
        PlayAndWait("Key" + std::to_string(i));
    }
    ASSERT_FALSE(manager->SoundDict.contains("Long"));
    RenderRms(9600); // the short keys are over by now
    // Long is the one sound left, so a level above 0.01 shows that eviction did not cut it off.
    EXPECT_GT(RenderRms(4800), 0.01);
}

TEST_F(UISoundManagerTest, WithoutAManagerNothingPlays) {
    Engine::Destroy(manager->gameObject());
    // The step lets the destruction take effect before the static call looks for a manager.
    Step();
    UISoundManager::Play(std::vector<std::string>{"Key0", "Key1"});
    Step(3);
    EXPECT_EQ(UISoundManager::SoundLength(), 0);
}
