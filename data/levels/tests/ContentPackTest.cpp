// The game's own content pack (content/): every chapter, level, chart, clip and picture it names loads, and the
// tables hold what the game reads from them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "data/chart/ChartUtility.h"
#include "data/levels/ChapterDataObject.h"
#include "data/levels/CharacterConfigObject.h"
#include "data/levels/GameSkinDataObject.h"
#include "data/levels/HitEffectDataObject.h"
#include "data/levels/JudgementDataObject.h"
#include "data/levels/LevelDataHelper.h"
#include "data/levels/NumericalConfigsObject.h"
#include "data/levels/VibrationDataObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "services/global/CharacterSystem.h"
#include "services/global/GameManager.h"

using namespace ORVANE::Data;
using namespace ORVANE::Data::DataAssets;

namespace {

// The log capture is a member, so it starts with the fixture, before SetUp, and records through
// the whole test. The error counts at the ends of tests therefore cover each load the test made,
// including loads that returned something usable but logged a problem.
class ContentPackTest : public testing::Test {
protected:
    void SetUp() override { Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT); }

    // The ASSERT returns only from this helper, so it guards the dereferences below while the
    // calling test carries on after a missing picture.
    static void ExpectPicture(const std::string& path, int width, int height) {
        const auto picture = Engine::Resources::Load<Engine::Texture2D>(path);
        ASSERT_TRUE(picture) << path;
        EXPECT_EQ(picture->width(), width) << path;
        EXPECT_EQ(picture->height(), height) << path;
    }

    // Returns the data of each level asset found under Levels. An empty folder gives an empty
    // list, so a caller that loops over it must check the size first or it would pass without
    // testing anything.
    static std::vector<std::shared_ptr<LevelData>> AllLevels() {
        std::vector<std::shared_ptr<LevelData>> levels;
        for (const auto& asset : Engine::Resources::LoadAll<LevelDataObject>("Levels")) {
            levels.push_back(asset->CurrentData());
        }
        return levels;
    }

    Engine::LogCapture log;
};

} // namespace

TEST_F(ContentPackTest, ChaptersHoldTheirLevels) {
    const auto chapters = Engine::Resources::LoadAll<ChapterDataObject>("Levels/[ INFO ]");
    // Without this an empty pack would skip the loop and pass.
    ASSERT_GE(chapters.size(), 1u);
    for (const auto& asset : chapters) {
        const auto chapter = asset->CurrentData();
        SCOPED_TRACE(chapter->identifier);
        // Both sides are pointers, so this holds only if the asset is stored under its own
        // identifier and a second load hands back the same object instead of a new one.
        EXPECT_EQ(Engine::Resources::Load<ChapterDataObject>("Levels/[ INFO ]/" + chapter->identifier), asset);
        EXPECT_GE(chapter->levelData.size(), 4u);
        EXPECT_NE(chapter->ChapterTitle(), "<UNKNOWN>");
        EXPECT_TRUE(Engine::Resources::Load<Engine::Sprite>("Levels/[ INFO ]/Illustrations/" + chapter->identifier));
        for (const auto& level : chapter->levelData) {
            // A null entry stands for a level the chapter names but could not resolve.
            ASSERT_TRUE(level);
        }
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(ContentPackTest, EveryLevelHasItsChartsSongAndPictures) {
    const auto levels = AllLevels();
    ASSERT_GE(levels.size(), 5u);
    const auto& diffs = ORVANE::Global::GameManager::AllLevelsDiff();
    bool tutorial = false;
    for (const auto& level : levels) {
        SCOPED_TRACE(level->identifier);
        tutorial = tutorial || level->identifier.starts_with("Tutorial");
        EXPECT_TRUE(diffs.contains(level->identifier));
        // Five entries match the slots 0 to 4 that LevelDataHelper::Index can return.
        EXPECT_EQ(level->charterName.size(), 5u);
        EXPECT_EQ(level->unlockLogics.size(), 5u);
        // The difficulties open by default must be a subset of those the level has. With a default
        // of 3 and a level set of 1, 3 & ~1 leaves 2, and the check fails.
        EXPECT_EQ(level->levelHarderDefault & ~level->levelHarder, static_cast<LevelHarder>(0));

        const auto music = LevelDataHelper::GetFullMusic(*level);
        const auto preview = LevelDataHelper::GetPreviewMusic(*level);
        ASSERT_TRUE(music);
        ASSERT_TRUE(preview);
        // GetPreviewMusic falls back to the full song when there is no preview clip, so a non-null
        // preview proves little by itself. Two different clips show that the level has its own
        // preview.
        EXPECT_NE(music, preview);
        EXPECT_GE(music->length(), 60.0f);
        EXPECT_LE(music->length(), 120.0f);
        EXPECT_LT(preview->length(), music->length());

        // Single flags only, because Index and Abbr throw on a combination.
        for (const LevelHarder harder : {LevelHarder::Easy, LevelHarder::Parallel, LevelHarder::Rhythm,
                                         LevelHarder::Havoc, LevelHarder::Error, LevelHarder::Test}) {
            if (!HasAny(level->levelHarder, harder)) {
                continue;
            }
            SCOPED_TRACE(LevelDataHelper::Abbr(harder));
            const auto chart = LevelDataHelper::LoadChart(*level, harder);
            ASSERT_TRUE(chart);
            EXPECT_GT(chart->NoteCount, 0);
            // Index maps Test to slot 2, the same slot as Rhythm, so a level with either flag
            // needs a difficulty above zero there.
            EXPECT_GT(level->levelDifficulty[static_cast<std::size_t>(LevelDataHelper::Index(harder))], 0.0f);
            // Collects the latest moment at which a note ends, counting the time it is held. A
            // note hit at 58 s and held for 3 s ends at 61 s, which is too late for a 60 s song
            // even though its hit time would fit.
            float last = 0;
            for (const auto& track : *chart->Tracks) {
                for (const auto& note : *track->Notes) {
                    last = std::max(last, note->HitTime + note->HoldTime);
                }
            }
            EXPECT_LT(last, music->length()) << "a note after the end of the song";
        }
        const auto illustration = LevelDataHelper::LoadIllustration(*level);
        ASSERT_TRUE(illustration);
        // A level without a picture gets this placeholder instead of null, so the null check above
        // would not notice the gap.
        EXPECT_NE(illustration, Engine::Resources::Load<Engine::Sprite>("监修中"));
        EXPECT_EQ(illustration->texture()->width(), 1920);
        EXPECT_EQ(illustration->texture()->height(), 1080);
        const auto mini = LevelDataHelper::LoadIllustrationMini(*level);
        // The small picture has no placeholder, so here null does mean a missing file.
        ASSERT_TRUE(mini);
        // 512 by 288 keeps the 16:9 shape of the 1920 by 1080 illustration.
        EXPECT_EQ(mini->texture()->width(), 512);
        EXPECT_EQ(mini->texture()->height(), 288);
    }
    EXPECT_TRUE(tutorial);
    ExpectPicture("监修中", 1920, 1080);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(ContentPackTest, ChartFilesReadInBothFormats) {
    int current = 0;
    int obsolete = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(ORVANE_SOURCE_CONTENT) + "/Levels")) {
        // The name prefix picks the charts out of everything else stored beside them.
        if (!entry.path().filename().string().starts_with("Chart_")) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        // Binary mode keeps the line ends as stored, so the parser sees the same bytes on each
        // platform.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The opening characters alone tell the two formats apart: "ver," marks the obsolete one
        // and the V4 marker the current one.
        if (text.starts_with("ver,")) {
            ++obsolete;
        } else if (text.starts_with(ORVANE::Utils::ChartUtility::V4)) {
            ++current;
        } else {
            // This records a failure but does not stop the test, so Read is still tried and its
            // message is reported too.
            ADD_FAILURE() << "neither stored format";
        }
        const auto result = ORVANE::Utils::ChartUtility::Read(text, {});
        // An empty Chart has two causes: a Failure with a message when reading broke down, or no
        // Failure when the text matched neither format.
        ASSERT_TRUE(result.Chart) << (result.Failure ? result.Failure->Message : "neither format");
        const auto& chart = result.Chart;
        EXPECT_EQ(chart->Tracks->size(), 4u);
    }
    // These minimums keep both branches exercised, so the test cannot pass on a pack that has lost
    // all charts of one format.
    EXPECT_GE(current, 16);
    EXPECT_GE(obsolete, 1);
}

TEST_F(ContentPackTest, CharactersAndTheDefaultSkin) {
    // Init comes first, since the lookups below go through the character system's static state.
    ORVANE::Global::CharacterSystem::Init();
    const auto& characters = ORVANE::Global::CharacterSystem::CharacterData();
    ASSERT_GE(characters.size(), 2u);
    for (const auto& character : characters) {
        SCOPED_TRACE(character->charIdentifier);
        using ORVANE::Global::CharacterSystem;
        EXPECT_TRUE(CharacterSystem::GetMainTexture(character->charIdentifier));
        EXPECT_TRUE(CharacterSystem::GetPauseTexture(character->charIdentifier));
        EXPECT_TRUE(CharacterSystem::GetDescriptionSquareTexture(character->charIdentifier));
        EXPECT_TRUE(CharacterSystem::GetSwitchTexture(character->charIdentifier, true));
        EXPECT_TRUE(CharacterSystem::GetSwitchTexture(character->charIdentifier, false));
        EXPECT_GT(character->CalcScale(1000.0f).x, 0.0f);
        EXPECT_NE(character->GetName(), "<UNKNOWN>");
        EXPECT_NE(character->GetDescription(), "<UNKNOWN>");
    }
    const auto skinAsset = Engine::Resources::Load<GameSkinDataObject>("Skins/[ INFO ]/Default");
    ASSERT_TRUE(skinAsset);
    GameSkinData& skin = *skinAsset->CurrentData();
    EXPECT_EQ(skin.skinIdentifier, GameSkinData::DefaultSkinId);
    for (const NoteType type : {NoteType::Click, NoteType::Drag, NoteType::DFlick, NoteType::Hold, NoteType::Flick}) {
        // The flag chooses between the plain and the highlighted picture of a note, and a skin
        // needs both for each type.
        EXPECT_TRUE(skin.GetNoteTexture(type, false));
        EXPECT_TRUE(skin.GetNoteTexture(type, true));
    }
    // A missing picture shows up as a null entry in the returned set, so each entry is checked
    // instead of the size.
    for (const auto& picture : skin.GetHoldTextures()) {
        EXPECT_TRUE(picture);
    }
    for (const auto& picture : skin.GetTrackTextures()) {
        EXPECT_TRUE(picture);
    }
    EXPECT_TRUE(skin.GetDFlickLine());
    EXPECT_TRUE(skin.GetBackGround(LevelBackGroundType::Normal));
    EXPECT_TRUE(skin.GetBackGround(LevelBackGroundType::Hyper));
    EXPECT_TRUE(skin.GetBackGroundApplique(LevelBackGroundType::Normal));
    ExpectPicture("Characters/lumen/Switch_On", 256, 256);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(ContentPackTest, TablesCoverWhatTheGameReads) {
    const auto judgement = Engine::Resources::Load<JudgementDataObject>("DataAssets/JudgementData");
    ASSERT_TRUE(judgement);
    const JudgementData& windows = *judgement->CurrentData();
    // The windows must nest, precise inside great inside blur, or a wider judgement could never be
    // reached. The miss window is only required to be no narrower than the precise one.
    EXPECT_LE(windows.preciseRange, windows.greatRange);
    EXPECT_LE(windows.greatRange, windows.blurRange);
    EXPECT_LE(windows.preciseRange, windows.missRange);

    const auto vibration = Engine::Resources::Load<VibrationDataObject>("DataAssets/VibrationData");
    ASSERT_TRUE(vibration);
    const auto volumes = vibration->JudgeNoteHapticVolumes();
    // The table is keyed by the type's name, not by the enum value, so a misspelt name in the data
    // shows up here as a missing key.
    for (const NoteType type : {NoteType::Click, NoteType::Drag, NoteType::DFlick, NoteType::Hold, NoteType::Flick}) {
        EXPECT_TRUE(volumes.contains(NoteTypeName(type))) << NoteTypeName(type);
    }

    const auto numbers = ORVANE::Global::GameManager::GlobalNumericalConfigs();
    ASSERT_TRUE(numbers);
    ASSERT_GE(numbers->mirrorLevelConfig.size(), 2u);
    // Starts at 1 to compare each entry with the one before it. The thresholds must rise strictly,
    // so two equal expBegin values fail as well.
    for (std::size_t i = 1; i < numbers->mirrorLevelConfig.size(); ++i) {
        EXPECT_GT(numbers->mirrorLevelConfig[i].expBegin, numbers->mirrorLevelConfig[i - 1].expBegin);
    }
    const ResultRewardConfig& rewards = numbers->resultRewardConfig;
    EXPECT_EQ(rewards.prismRewardsRate.size(), 8u);
    EXPECT_EQ(rewards.expRewardsList.size(), 8u);
    for (const auto& level : AllLevels()) {
        for (const float value : level->levelDifficulty) {
            // The whole part of a difficulty must be a valid position in prismRewardsList: 14.5
            // gives 14, so the list needs at least 15 entries. Negative values are raised to 0
            // before the cast, because converting a negative float to an unsigned type is
            // undefined.
            EXPECT_LT(static_cast<std::size_t>(std::max(0.0f, std::floor(value))), rewards.prismRewardsList.size())
                << level->identifier << " " << value;
        }
    }
}

TEST_F(ContentPackTest, EveryTypeHasItsHitSoundsAndEveryJudgementItsEffect) {
    for (const char* type : {"Click", "Drag", "Flick"}) {
        for (const char* id : {"Default", "Annular", "Chime"}) {
            const std::string path = std::string("Sounds/HitSounds/NoteSFX_") + type + "_" + id;
            const auto clip = Engine::Resources::Load<Engine::AudioClip>(path);
            ASSERT_TRUE(clip) << path;
            EXPECT_GT(clip->length(), 0.05f) << path;
            EXPECT_LT(clip->length(), 0.4f) << path;
            // The size is read from the file on disk, so the extension that resource paths leave
            // out is added here. The limit is 51200 bytes.
            EXPECT_LT(std::filesystem::file_size(std::filesystem::path(ORVANE_SOURCE_CONTENT) / (path + ".wav")),
                      50u * 1024u)
                << path;
        }
    }

    const auto effects = Engine::Resources::Load<HitEffectDataObject>("DataAssets/HitEffectData");
    ASSERT_TRUE(effects);
    // An ASSERT, because the loop below indexes exactly three entries.
    ASSERT_EQ(effects->effects.size(), 3u);
    const char* accuracies[] = {"Precise", "Great", "Blur"};
    for (std::size_t i = 0; i < 3; ++i) {
        const HitEffectData& effect = effects->effects[i];
        // The order in the table matters as well as the names: entry 0 must be Precise, 1 Great
        // and 2 Blur.
        EXPECT_EQ(effect.accuracy, accuracies[i]);
        EXPECT_GT(effect.poolSize, 0) << effect.accuracy;
        // Each cell of the sheet is a frame, with no blank cells at the end: 4 columns and 5 rows
        // mean 20 frames. With cells of 128 pixels, that sheet must measure 512 by 640.
        EXPECT_EQ(effect.frameLength, effect.columns * effect.rows) << effect.accuracy;
        // About 0.4 s, as the look asks.
        EXPECT_NEAR(effect.totalTime, 0.4f, 0.05f) << effect.accuracy;
        ExpectPicture(effect.sheet, effect.columns * 128, effect.rows * 128);
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}
