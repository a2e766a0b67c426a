// The completion video once every note is judged, through the real game scene: its clip follows the combo state
// (all clear: grade B or better with blurs or misses; below B none), and it plays only for grade S or better.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "gameplay/managers/ScoreManager.h"
#include "gameplay/tests/GameplayFixture.h"
#include "services/global/GlobalSettings.h"

namespace ORVANE::Gameplay::Testing {
namespace {

using Engine::TouchPhase;
using Managers::ScoreManager;
using Replay::TouchSample;

// None stands for a player that holds no clip at all, which is compared as a null pointer.
enum class Clip { None, AllPrecise, FullCombo, AllClear };
// A marker, not a time: it is compared with ==, which works because the cases copy this very
// constant and do no arithmetic on it.
constexpr double kMiss = 1e9;
struct Case {
    // Becomes the end of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::vector<double> offsets; // touch offsets of the last notes (the others are touched on time); kMiss: none
    Clip clip;
    bool shown;
};

class CompletionVideoTest : public GameplayFixture, public ::testing::WithParamInterface<Case> {};

// Plays the sixteen notes to the end of the song, then reads the score manager's player. The clip
// and whether it is shown are checked apart, because a clip can be chosen without being played.
TEST_P(CompletionVideoTest, TheClipFollowsTheComboStateAndPlaysFromGradeS) {
    const Case& c = GetParam();
    // Sixteen clicks half a second apart from 2 s.
    ChartText chart;
    const int track = chart.AddTrack();
    std::vector<TouchSample> samples;
    constexpr int kNotes = 16;
    for (int i = 0; i < kNotes; ++i) {
        const double time = 2.0 + 0.5 * i;
        chart.AddNote(track, {.type = 0, .beat = static_cast<float>(time)});
        // Offsets count from the back: offsets[0] belongs to the last note, at 9.5 s. Three
        // offsets therefore change the notes at 9.5, 9 and 8.5 s, and the first thirteen stay on
        // time.
        const int fromEnd = kNotes - 1 - i;
        const double offset = fromEnd < static_cast<int>(c.offsets.size()) ? c.offsets[fromEnd] : 0.0;
        if (offset == kMiss) {
            continue;
        }
        // Each note has a finger number of its own, so a tap is not taken for the going on of an
        // earlier one.
        samples.push_back({time + offset, i + 1, TouchPhase::Began, PointAt(0)});
        samples.push_back({time + offset + 0.03, i + 1, TouchPhase::Ended, PointAt(0)});
    }
    const auto run = Play(chart, samples);
    const ScoreManager* score = ScoreManager::Instance();
    ASSERT_NE(score, nullptr);
    const Engine::VideoPlayer* player = score->completeAnimPlayer.get();
    ASSERT_NE(player, nullptr);
    // Without these three checks a clip that failed to load would be null on both sides of the
    // comparison below and pass.
    ASSERT_NE(score->completeAnimAp, nullptr);
    ASSERT_NE(score->completeAnimFc, nullptr);
    ASSERT_NE(score->completeAnimAc, nullptr);
    const std::shared_ptr<Engine::VideoClip> expected = c.clip == Clip::AllPrecise  ? score->completeAnimAp
                                                        : c.clip == Clip::FullCombo ? score->completeAnimFc
                                                        : c.clip == Clip::AllClear  ? score->completeAnimAc
                                                                                    : nullptr;
    EXPECT_EQ(player->clip(), expected);
    EXPECT_EQ(player->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(player->isPlaying() || player->isPrepared(), c.shown);
    if (c.shown) {
        EXPECT_FLOAT_EQ(score->completeMusicSource->volume(), Global::GlobalSettings::CurrentSettings().MusicVolume);
    }
}

// Each of the 16 notes is worth 125,000 of 2,000,000. An offset of 0.06 s is a Great and counts
// 0.75, so OneGreat scores 1,968,750. An offset of 0.12 s is a Blur and counts 0.2, so one of them
// costs 100,000.
INSTANTIATE_TEST_SUITE_P(Records, CompletionVideoTest,
                         ::testing::Values(Case{"AllPrecise", {}, Clip::AllPrecise, true},
                                           Case{"OneGreat", {0.06}, Clip::FullCombo, true},
                                           // 1,900,000: S
                                           Case{"OneBlur", {0.12}, Clip::AllClear, true},
                                           // 1,700,000: B
                                           Case{"ThreeBlurs", {0.12, 0.12, 0.12}, Clip::AllClear, false},
                                           // 1,875,000: A
                                           Case{"OneMiss", {kMiss}, Clip::AllClear, false},
                                           // 1,250,000: below B
                                           Case{"SixMisses", std::vector<double>(6, kMiss), Clip::None, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ORVANE::Gameplay::Testing
