#pragma once

#include <map>
#include <memory>

#include "data/chart/NoteType.h"
#include "data/levels/HapticVolume.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace ORVANE::Data::DataAssets {
class VibrationDataObject;
class GameSkinDataObject;
} // namespace ORVANE::Data::DataAssets

namespace ORVANE::Gameplay::Managers {

// The haptic volume of each note type, taken once per process from the vibration asset.
class DataManager : public Utils::Singleton::ComponentSingleton<DataManager> {
public:
    using VolumeTable = std::map<Data::NoteType, Data::HapticVolume>;

    // Scene references.
    std::shared_ptr<Data::DataAssets::VibrationDataObject> vibrationDataObject;
    std::shared_ptr<Data::DataAssets::GameSkinDataObject> gameSkinDataObject;

    static const VolumeTable& JudgeNoteHapticVolumes();
    static void SetJudgeNoteHapticVolumes(VolumeTable volumes);
    // The volume of a type, or nullptr when the asset has none for it (that type plays no haptic).
    static const Data::HapticVolume* FindHapticVolume(Data::NoteType type);

    // The table for every type the asset names, in one piece; one error line per type it lacks. Never throws.
    static VolumeTable BuildHapticTable(const Data::DataAssets::VibrationDataObject* asset);

protected:
    void OnAwake() override;
};

} // namespace ORVANE::Gameplay::Managers
