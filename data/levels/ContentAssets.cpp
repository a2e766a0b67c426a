/*
 * Turns the JSON of data assets into the game's records. RegisterAll ties each asset type's name
 * to a reader, and the readers pull fields through AssetFields, which throws on the first missing
 * or mistyped one. Small helpers read the nested parts and add checks that a plain type test
 * cannot make, such as list lengths and repeated keys. Reading a chapter loads its level assets in
 * turn, so those loads run inside the chapter's own. The CurrentData methods at the end hand the
 * finished records to the game.
 */
#include "data/levels/ContentAssets.h"

#include <set>

#include "data/levels/AssetFields.h"
#include "data/levels/ChapterDataObject.h"
#include "data/levels/CharacterConfigObject.h"
#include "data/levels/GameSkinDataObject.h"
#include "data/levels/HitEffectDataObject.h"
#include "data/levels/JudgementDataObject.h"
#include "data/levels/LevelDataObject.h"
#include "data/levels/NumericalConfigsObject.h"
#include "data/levels/VibrationDataObject.h"
#include "engine/resources/DataAssets.h"

namespace ORVANE::Data::DataAssets {
namespace {

// Columns compares against this constant, but its error text spells out "(5)"; change both
// together.
constexpr std::size_t kDifficultyColumns = 5;

// Builds the group in a local and returns it by value, so a field error in a later condition
// leaves the caller's group untouched. An empty "logics" array is accepted and gives a group
// without conditions.
Global::UnlockLogicGroup ReadGroup(const AssetFields& fields) {
    Global::UnlockLogicGroup group;
    group.allAnd = fields.Bool("allAnd");
    for (const AssetFields& logic : fields.Objects("logics")) {
        Global::UnlockLogic condition;
        condition.logic = logic.Enumeration<Global::UnlockLogic::LogicType>("logic");
        condition.target = logic.String("target");
        condition.comparison = logic.Enumeration<Global::UnlockLogic::ComparisonType>("comparison");
        condition.value = logic.String("value");
        group.logics.push_back(std::move(condition));
    }
    return group;
}

// Passes a list through unchanged if it has one entry per difficulty column. Four floats in
// "levelDifficulty" would end in "holds 4 entries, not one per difficulty column (5)". The name is
// passed beside the values only for that message, so it must be the field they were read from.
template <class T> std::vector<T> Columns(const AssetFields& fields, const char* name, std::vector<T> values) {
    if (values.size() != kDifficultyColumns) {
        fields.Fail(name, "holds " + std::to_string(values.size()) + " entries, not one per difficulty column (5)");
    }
    return values;
}

// Overwrites an existing record in place, so holders of the shared pointer see the new values.
// PathFather is not set here: it comes from the asset, in LevelDataObject::CurrentData.
void ReadLevel(LevelData& level, const AssetFields& fields) {
    level.identifier = fields.String("identifier");
    level.musicName = fields.String("musicName");
    level.composerName = fields.String("composerName");
    level.illustratorName = fields.String("illustratorName");
    level.previewBpm = fields.Vector2("previewBpm");
    level.backGroundType = fields.Enumeration<LevelBackGroundType>("backGroundType");
    level.isOfficial = fields.Bool("isOfficial");
    level.isDebug = fields.Bool("isDebug");
    level.levelHarder = fields.Enumeration<LevelHarder>("levelHarder");
    level.levelHarderDefault = fields.Enumeration<LevelHarder>("levelHarderDefault");
    level.charterName = Columns(fields, "charterName", fields.Strings("charterName"));
    level.levelDifficulty = Columns(fields, "levelDifficulty", fields.Floats("levelDifficulty"));
    // The loop below appends, so old groups must go first; the other fields are simply assigned
    // over.
    level.unlockLogics.clear();
    for (const AssetFields& group : fields.Objects("unlockLogics")) {
        level.unlockLogics.push_back(ReadGroup(group));
    }
}

// The braces fill the pair by position, so the first-time reward has to stay ahead of the
// continued one.
ResultRewardConfig::RewardsPair ReadPair(const AssetFields& fields) {
    return {fields.Int("firstRewards"), fields.Int("continueRewards")};
}

void ReadSkin(GameSkinData& skin, const AssetFields& f) {
    skin.skinIdentifier = f.String("skinIdentifier");
    skin.skinNameLangKey = f.String("skinNameLangKey");
    skin.bgAppliqueMulti = f.Bool("bgAppliqueMulti");
    skin.bgAppliqueAlpha = f.Float("bgAppliqueAlpha");
    skin.bgAppliqueSpeed = f.Float("bgAppliqueSpeed");
    // Pairs each JSON field name with the member it fills. A new vector member of the skin needs a
    // row here, or it keeps its default value without any error. The pointers refer into the
    // caller's skin and are used only during this call.
    const std::pair<const char*, Engine::Vector2*> vectors[] = {
        {"trackBottomOffset", &skin.trackBottomOffset},
        {"trackBottomScale", &skin.trackBottomScale},
        {"trackCenterOffset", &skin.trackCenterOffset},
        {"trackBodyOffset", &skin.trackBodyOffset},
        {"trackBodyScale", &skin.trackBodyScale},
        {"trackLineOffset", &skin.trackLineOffset},
        {"trackLineScale", &skin.trackLineScale},
        {"trackAppliqueOffset", &skin.trackAppliqueOffset},
        {"trackAppliqueScale", &skin.trackAppliqueScale},
        {"noteOffset", &skin.noteOffset},
        {"noteScale", &skin.noteScale},
        {"holdCenterOffset", &skin.holdCenterOffset},
        {"holdCenterScaleFunc", &skin.holdCenterScaleFunc},
        {"holdBodyOffset", &skin.holdBodyOffset},
        {"holdBodyScale", &skin.holdBodyScale},
        {"holdEndOffset", &skin.holdEndOffset},
        {"holdEndScale", &skin.holdEndScale},
        {"holdAppliqueOffset", &skin.holdAppliqueOffset},
        {"holdAppliqueScale", &skin.holdAppliqueScale},
    };
    // Rows are read in table order, so with several bad fields the error names the topmost one.
    for (const auto& [name, target] : vectors) {
        *target = f.Vector2(name);
    }
    skin.trackAppliqueAlpha = f.Float("trackAppliqueAlpha");
    skin.holdAppliqueAlpha = f.Float("holdAppliqueAlpha");
}

// The space window is looked up under two names. With both present "heightRange" wins; with only
// the old one, that is read; with neither, "heightRange" is asked for so that the error names the
// current field and not the old one.
void ReadJudgement(JudgementData& judgement, const AssetFields& f) {
    judgement.preciseRange = f.Float("preciseRange");
    judgement.greatRange = f.Float("greatRange");
    judgement.blurRange = f.Float("blurRange");
    judgement.missRange = f.Float("missRange");
    // Older assets name the space window "insideHeightRange".
    judgement.heightRange =
        f.Has("heightRange") || !f.Has("insideHeightRange") ? f.Vector2("heightRange") : f.Vector2("insideHeightRange");
    judgement.judgeWidth = f.Float("judgeWidth");
    judgement.judgeWidthOffset = f.Float("judgeWidthOffset");
}

void ReadVibration(VibrationData& vibration, const AssetFields& fields) {
    // Holds the keys met so far in this asset. The comparison is exact, so "Hold" and "hold" count
    // as two different keys.
    std::set<std::string> keys;
    vibration.volumes.clear();
    for (const AssetFields& volume : fields.Objects("volumes")) {
        HapticVolume entry(volume.String("key"), volume.Float("intensity"), volume.Float("sharpness"),
                           volume.Float("duration"));
        // A key twice would fail every lookup of the table in the middle of a level: reject it here.
        if (!keys.insert(entry.key).second) {
            volume.Fail("key", "repeats the key \"" + entry.key + "\"");
        }
        // The entry is moved away only now, because the duplicate test and its message above still
        // need its key.
        vibration.volumes.push_back(std::move(entry));
    }
}

// Reads one sprite sheet effect and checks the values whose range matters. The effect is returned
// by value, so one that fails a check never reaches the asset's list.
HitEffectData ReadHitEffect(const AssetFields& f) {
    HitEffectData effect;
    effect.accuracy = f.String("accuracy");
    effect.sheet = f.String("sheet");
    effect.frameLength = f.Int("frameLength");
    effect.columns = f.Int("columns");
    effect.rows = f.Int("rows");
    effect.totalTime = f.Float("totalTime");
    effect.size = f.Float("size");
    effect.poolSize = f.Int("poolSize");
    // Zero passes this check; only values below it are refused.
    if (effect.poolSize < 0) {
        f.Fail("poolSize", "is negative");
    }
    // Both grid sizes must be at least 1. If both are too small, the error names "columns": 0
    // columns and 0 rows report only the first.
    if (effect.columns < 1 || effect.rows < 1) {
        f.Fail(effect.columns < 1 ? "columns" : "rows", "is below 1");
    }
    return effect;
}

void ReadCharacter(CharacterConfigData& character, const AssetFields& f) {
    character.charIndex = f.Int("charIndex");
    character.charIdentifier = f.String("charIdentifier");
    character.charNameLangKey = f.String("charNameLangKey");
    character.charScale = f.Vector2("charScale");
    character.positionOffset = f.Vector2("positionOffset");
}

} // namespace

void ContentAssets::RegisterAll() {
    // The initialiser of a function-local static runs once, even with several threads calling, so
    // repeated calls cost only a check. If a registration throws, the static stays uninitialised
    // and the next call runs the whole block again.
    static const bool registered = [] {
        using Engine::DataAssets;
        // Like the other readers, this one fills an asset that already exists and writes through
        // its record pointer, so that pointer must not be null when the reader runs.
        DataAssets::Register<LevelDataObject>("LevelDataObject", [](LevelDataObject& asset, const nlohmann::json& d) {
            const AssetFields fields(d);
            asset.pathFather = fields.String("pathFather");
            ReadLevel(*asset.levelData, fields.Object("levelData"));
        });
        // The unlock group is assigned into the object the asset already holds, not swapped for a
        // new one, so chapter records sharing that pointer stay connected to it.
        DataAssets::Register<ChapterDataObject>(
            "ChapterDataObject", [](ChapterDataObject& asset, const nlohmann::json& d) {
                const AssetFields fields(d);
                asset.identifier = fields.String("identifier");
                asset.chapterName = fields.String("chapterName");
                asset.chapterLangKey = fields.String("chapterLangKey");
                asset.chapterHasDlc = fields.Bool("chapterHasDlc");
                asset.chapterDlc = fields.String("chapterDlc");
                const auto paths = fields.Strings("levelDataObjects");
                for (std::size_t i = 0; i < paths.size(); ++i) {
                    // Levels are resolved while the chapter is being read, so a wrong path fails
                    // the chapter's load and not some later use. The level type is registered in
                    // this same block, ahead of the chapter type.
                    auto level = Engine::Resources::Load<LevelDataObject>(paths[i]);
                    if (!level) {
                        // The index is put into the name by hand because the path strings were
                        // already taken out of the JSON: a bad third path is reported as
                        // "levelDataObjects[2]".
                        fields.Fail("levelDataObjects[" + std::to_string(i) + "]",
                                    "names no level data asset (\"" + paths[i] + "\")");
                    }
                    asset.levelDataObjects.push_back(std::move(level));
                }
                *asset.unlockLogics = ReadGroup(fields.Object("unlockLogics"));
            });
        DataAssets::Register<CharacterConfigObject>(
            "CharacterConfigObject", [](CharacterConfigObject& asset, const nlohmann::json& d) {
                // Going through Object gives the nested reader its path prefix, so an error in it
                // reads "characterData.charIndex" and not just "charIndex".
                ReadCharacter(*asset.characterData, AssetFields(d).Object("characterData"));
            });
        DataAssets::Register<GameSkinDataObject>(
            "GameSkinDataObject", [](GameSkinDataObject& asset, const nlohmann::json& d) {
                ReadSkin(*asset.gameSkinData, AssetFields(d).Object("gameSkinData"));
            });
        DataAssets::Register<JudgementDataObject>(
            "JudgementDataObject", [](JudgementDataObject& asset, const nlohmann::json& d) {
                ReadJudgement(*asset.judgementData, AssetFields(d).Object("judgementData"));
            });
        DataAssets::Register<NumericalConfigsObject>(
            "NumericalConfigsObject", [](NumericalConfigsObject& asset, const nlohmann::json& d) {
                const AssetFields fields(d);
                // Rows are appended in file order, so the table is emptied first to keep earlier
                // rows from staying in front.
                asset.mirrorLevelConfig.clear();
                for (const AssetFields& row : fields.Objects("mirrorLevelConfig")) {
                    asset.mirrorLevelConfig.push_back({row.Int("expBegin"), row.Int("fluidiumRewards")});
                }
                const AssetFields rewards = fields.Object("resultRewardConfig");
                ResultRewardConfig& config = asset.resultRewardConfig;
                // Starts from a default config because the two pair lists are appended to; without
                // the reset, reading again would double them. Since config is a reference, this
                // resets the asset's own member.
                config = ResultRewardConfig{};
                for (const AssetFields& pair : rewards.Objects("prismRewardsList")) {
                    config.prismRewardsList.push_back(ReadPair(pair));
                }
                config.prismRewardsRate = rewards.Floats("prismRewardsRate");
                for (const AssetFields& pair : rewards.Objects("expRewardsList")) {
                    config.expRewardsList.push_back(ReadPair(pair));
                }
            });
        DataAssets::Register<VibrationDataObject>(
            "VibrationDataObject", [](VibrationDataObject& asset, const nlohmann::json& d) {
                ReadVibration(*asset.judgeNoteVibration, AssetFields(d).Object("judgeNoteVibration"));
            });
        DataAssets::Register<HitEffectDataObject>(
            "HitEffectDataObject", [](HitEffectDataObject& asset, const nlohmann::json& d) {
                // Emptied first for the same reason as the other lists: the effects are appended
                // one by one.
                asset.effects.clear();
                for (const AssetFields& effect : AssetFields(d).Objects("effects")) {
                    asset.effects.push_back(ReadHitEffect(effect));
                }
            });
        return true;
    }();
    (void)registered;
}

// This and the seven forwarders below lead to the same one-time registration, so whichever type is
// asked for first makes all eight known. A new asset type needs both a Register call above and a
// forwarder like these.
void LevelDataObject::RegisterAssetType() {
    ContentAssets::RegisterAll();
}
void ChapterDataObject::RegisterAssetType() {
    ContentAssets::RegisterAll();
}
void CharacterConfigObject::RegisterAssetType() {
    ContentAssets::RegisterAll();
}
void GameSkinDataObject::RegisterAssetType() {
    ContentAssets::RegisterAll();
}
void JudgementDataObject::RegisterAssetType() {
    ContentAssets::RegisterAll();
}
void NumericalConfigsObject::RegisterAssetType() {
    ContentAssets::RegisterAll();
}
void VibrationDataObject::RegisterAssetType() {
    ContentAssets::RegisterAll();
}
void HitEffectDataObject::RegisterAssetType() {
    ContentAssets::RegisterAll();
}

// Not const, because each call copies the asset's folder into the record before handing it out.
// The record is shared, so a changed pathFather reaches earlier holders as well, but only once
// this has been called again.
const std::shared_ptr<LevelData>& LevelDataObject::CurrentData() {
    levelData->PathFather = pathFather;
    return levelData;
}

// The ChapterData constructor calls CurrentData on each level asset, which also refreshes the
// levels' PathFather. The unlock group is passed as a shared pointer, so all chapters made from
// this asset refer to one group and a change to it shows in each.
std::shared_ptr<ChapterData> ChapterDataObject::CurrentData() const {
    return std::make_shared<ChapterData>(identifier, chapterName, chapterLangKey, chapterHasDlc, chapterDlc,
                                         levelDataObjects, unlockLogics);
}

} // namespace ORVANE::Data::DataAssets
