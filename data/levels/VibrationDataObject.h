#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/levels/VibrationData.h"
#include "engine/resources/ScriptableObject.h"

namespace ORVANE::Data::DataAssets {

// The data asset of the haptic volumes of judged notes ("type": "VibrationDataObject"). Loading rejects an asset
// whose table holds one key twice, naming the key.
class VibrationDataObject : public Engine::ScriptableObject {
public:
    std::shared_ptr<VibrationData> judgeNoteVibration = std::make_shared<VibrationData>();

    // judgeNoteVibration->CurrentVolumes().
    std::map<std::string, HapticVolume> JudgeNoteHapticVolumes() const { return judgeNoteVibration->CurrentVolumes(); }

    static void RegisterAssetType();
};

} // namespace ORVANE::Data::DataAssets
