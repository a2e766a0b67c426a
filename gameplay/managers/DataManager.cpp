/*
 * Holds one process-wide table from note type to haptic volume. OnAwake fills it through
 * BuildHapticTable while it is still empty, and FindHapticVolume reads it by type. A type the
 * asset does not name is left out of the table, so a lookup for it gives nullptr.
 */
#include "gameplay/managers/DataManager.h"

#include <exception>

#include "data/levels/GameSkinData.h"
#include "data/levels/VibrationDataObject.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"

namespace ORVANE::Gameplay::Managers {
namespace {

DataManager::VolumeTable& Table() {
    static DataManager::VolumeTable& table = Engine::StaticReset::MakeState<DataManager::VolumeTable>(
        "ORVANE::Gameplay::Managers::DataManager::JudgeNoteHapticVolumes");
    return table;
}

} // namespace

const DataManager::VolumeTable& DataManager::JudgeNoteHapticVolumes() {
    return Table();
}

void DataManager::SetJudgeNoteHapticVolumes(VolumeTable volumes) {
    Table() = std::move(volumes);
}

// The pointer leads into the shared table, so it must not be kept across
// SetJudgeNoteHapticVolumes, which replaces the contents.
const Data::HapticVolume* DataManager::FindHapticVolume(Data::NoteType type) {
    const auto& table = Table();
    auto it = table.find(type);
    return it != table.end() ? &it->second : nullptr;
}

DataManager::VolumeTable DataManager::BuildHapticTable(const Data::DataAssets::VibrationDataObject* asset) {
    VolumeTable table;
    if (asset == nullptr) {
        Engine::Debug::LogError("DataManager: no vibration asset; notes play no haptic.");
        return table;
    }
    std::map<std::string, Data::HapticVolume> volumes;
    try {
        volumes = asset->JudgeNoteHapticVolumes();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("DataManager: the vibration asset cannot be read: ") + e.what());
        return table;
    }
    // The asset is keyed by name and the table by type, so each type number 0 to 4 is turned into
    // its name first. An asset that names three of the five gives three entries and two error
    // lines.
    for (int type = 0; type <= 4; ++type) {
        const auto noteType = static_cast<Data::NoteType>(type);
        const std::string name = Data::NoteTypeName(noteType);
        auto it = volumes.find(name);
        if (it == volumes.end()) {
            Engine::Debug::LogError("DataManager: the vibration asset has no volume for \"" + name +
                                    "\"; those notes play no haptic.");
            continue;
        }
        table.emplace(noteType, it->second);
    }
    return table;
}

void DataManager::OnAwake() {
    // A filled table is kept, including one put in by SetJudgeNoteHapticVolumes. A failed build
    // leaves it empty, so the next manager to awake tries again.
    if (!Table().empty()) {
        return;
    }
    Table() = BuildHapticTable(vibrationDataObject.get());
}

} // namespace ORVANE::Gameplay::Managers
