/*
 * Checks the helper that turns a level's difficulty flags and folder into charts, pictures and
 * songs, against a small test pack. The tests pin down both the returned value and what is left on
 * the level, since loads also store their result in UsingChart or UsingIllustration. Asynchronous
 * loads need the main thread to be pumped, so the fixture registers the test thread as main first
 * and Await does the pumping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "data/chart/ChartData.h"
#include "data/levels/ChapterDataObject.h"
#include "data/levels/LevelDataHelper.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/tasks/MainThread.h"

using ORVANE::Data::LevelData;
using ORVANE::Data::LevelDataHelper;
using ORVANE::Data::LevelHarder;
using ORVANE::Data::DataAssets::LevelDataObject;

namespace {

class LevelDataHelperTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::MainThread::SetCurrentAsMain();
        Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
    }

    // The EXPECT does not stop the test, so a failed load is passed on as null instead of being
    // dereferenced here.
    static std::shared_ptr<LevelData> Level(const std::string& id) {
        auto asset = Engine::Resources::Load<LevelDataObject>("Levels/Chapter1/" + id + "/Level");
        EXPECT_TRUE(asset);
        return asset ? asset->CurrentData() : nullptr;
    }

    // Pumps the main thread until the task completes (the reads run on the pool).
    template <class T> static T Await(Engine::Task<T> task) {
        // The steady clock is not moved by changes to the system time. After 10 seconds the loop
        // gives up, so a task that never finishes is reported as a failure.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            // Blocking on the result without pumping could wait forever, as work queued for the
            // main thread would never run.
            Engine::MainThread::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
};

} // namespace

TEST_F(LevelDataHelperTest, IndexAndAbbrTable) {
    // Each row is flags, slot, abbreviation. No flag and Easy share slot 0, and Test (32) shares
    // slot 2 with Rhythm (4), so a slot cannot be turned back into a flag.
    const std::tuple<int, int, const char*> table[] = {{0, 0, "-"},  {1, 0, "EZ"},  {2, 1, "PL"}, {4, 2, "OV"},
                                                       {8, 3, "HC"}, {16, 4, "ER"}, {32, 2, "TE"}};
    for (const auto& [flags, index, abbr] : table) {
        EXPECT_EQ(LevelDataHelper::Index(static_cast<LevelHarder>(flags)), index) << flags;
        EXPECT_EQ(LevelDataHelper::Abbr(static_cast<LevelHarder>(flags)), abbr) << flags;
    }
    // 3 is 1 | 2 and 12 is 4 | 8, both combinations; 64 lies above the last flag, and -1 has all
    // bits set.
    for (const int bad : {3, 64, -1, 12}) {
        EXPECT_THROW(LevelDataHelper::Index(static_cast<LevelHarder>(bad)), Engine::ArgumentOutOfRangeException);
        EXPECT_THROW(LevelDataHelper::Abbr(static_cast<LevelHarder>(bad)), Engine::ArgumentOutOfRangeException);
    }
    try {
        LevelDataHelper::Index(LevelHarder::Easy | LevelHarder::Parallel);
        FAIL();
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Invalid Level Harder (Parameter 'harder')\nActual value was Easy, Parallel.");
    }
}

TEST_F(LevelDataHelperTest, MaxMinAndDifficultyNames) {
    // Max does not count Error and Test, so a set holding only those gives Easy, the same fallback
    // Min gives for an empty set.
    EXPECT_EQ(LevelDataHelper::Max(LevelHarder::Error | LevelHarder::Test), LevelHarder::Easy);
    EXPECT_EQ(LevelDataHelper::Max(LevelHarder::Easy | LevelHarder::Havoc), LevelHarder::Havoc);
    EXPECT_EQ(LevelDataHelper::Max(LevelHarder::Parallel | LevelHarder::Rhythm), LevelHarder::Rhythm);
    EXPECT_EQ(LevelDataHelper::Min(static_cast<LevelHarder>(0)), LevelHarder::Easy);
    EXPECT_EQ(LevelDataHelper::Min(LevelHarder::Havoc | LevelHarder::Parallel), LevelHarder::Parallel);
    // The fraction is dropped, not rounded, so 12.9 reads 12. A value just below zero and NaN both
    // read "?", so the sign has to be tested before the fraction is cut.
    const std::pair<float, const char*> names[] = {
        {-1.0f, "?"},  {0.0f, "0"},    {14.5f, "14"},
        {12.9f, "12"}, {-0.001f, "?"}, {std::numeric_limits<float>::quiet_NaN(), "?"},
    };
    for (const auto& [value, text] : names) {
        EXPECT_EQ(LevelDataHelper::GetDifficultyName(value), text) << value;
    }
}

TEST_F(LevelDataHelperTest, LoadChartReadsStoresAndKeepsTheOldChartWhenTheFileIsMissing) {
    const auto level = Level("lv01");
    const auto easy = LevelDataHelper::LoadChart(*level, LevelHarder::Easy);
    ASSERT_TRUE(easy);
    EXPECT_EQ(easy->NoteCount, 2);
    EXPECT_EQ(level->UsingChart, easy);

    EXPECT_EQ(LevelDataHelper::LoadChart(*level, LevelHarder::Rhythm), nullptr); // no Chart_OV
    EXPECT_EQ(level->UsingChart, easy);

    // The exception must leave the level as it was, so the chart loaded earlier is still in use
    // afterwards.
    EXPECT_THROW(LevelDataHelper::LoadChart(*level, LevelHarder::Easy | LevelHarder::Parallel),
                 Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(level->UsingChart, easy);

    // Capturing starts here, so the error found below can only come from the unreadable chart.
    Engine::LogCapture log;
    EXPECT_EQ(LevelDataHelper::LoadChart(*level, LevelHarder::Havoc), nullptr); // Chart_HC cannot be read
    // Unlike a missing file, which keeps the earlier chart, a file that exists but cannot be read
    // clears UsingChart.
    EXPECT_EQ(level->UsingChart, nullptr);
    EXPECT_TRUE(log.ContainsError("谱面读取出现错误"));
}

TEST_F(LevelDataHelperTest, IllustrationsFallBackToThePlaceholder) {
    const auto first = Level("lv01");
    const auto second = Level("lv02");
    const auto own = LevelDataHelper::LoadIllustration(*first);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->texture()->width(), 8);
    EXPECT_EQ(first->UsingIllustration, own);
    const auto placeholder = LevelDataHelper::LoadIllustration(*second);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder, Engine::Resources::Load<Engine::Sprite>("监修中"));
    // The placeholder is stored on the level just like a picture of its own.
    EXPECT_EQ(second->UsingIllustration, placeholder);
    EXPECT_TRUE(LevelDataHelper::LoadIllustrationMini(*first));
    // The small picture has no such fallback.
    EXPECT_FALSE(LevelDataHelper::LoadIllustrationMini(*second));
}

TEST_F(LevelDataHelperTest, PreviewMusicFallsBackToTheFullSong) {
    const auto first = Level("lv01");
    const auto second = Level("lv02");
    const auto firstPreview = Await(LevelDataHelper::GetPreviewMusicAsync(first));
    ASSERT_TRUE(firstPreview);
    // The clips differ in length, so the sample count tells which one was loaded: here 10 is the
    // first level's full song, while the second level has a preview of 5 and a song of 20.
    EXPECT_EQ(firstPreview->samples(), 10);
    const auto secondPreview = Await(LevelDataHelper::GetPreviewMusicAsync(second));
    ASSERT_TRUE(secondPreview);
    EXPECT_EQ(secondPreview->samples(), 5);
    const auto secondFull = Await(LevelDataHelper::GetFullMusicAsync(second));
    ASSERT_TRUE(secondFull);
    EXPECT_EQ(secondFull->samples(), 20);
    EXPECT_EQ(LevelDataHelper::GetPreviewMusic(*first), LevelDataHelper::GetFullMusic(*first));
    EXPECT_EQ(LevelDataHelper::GetPreviewMusic(*second)->samples(), 5);

    // A level that has no files at all gives null from both calls, with no exception.
    auto missing = std::make_shared<LevelData>();
    missing->identifier = "none";
    missing->PathFather = "Chapter1";
    EXPECT_EQ(Await(LevelDataHelper::GetPreviewMusicAsync(missing)), nullptr);
    EXPECT_EQ(LevelDataHelper::GetFullMusic(*missing), nullptr);
}
