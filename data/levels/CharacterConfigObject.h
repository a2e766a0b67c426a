#pragma once

#include "data/levels/CharacterConfigData.h"
#include "engine/resources/ScriptableObject.h"
#include <memory>

namespace ORVANE::Data::DataAssets {

// The data asset of one character ("type": "CharacterConfigObject"), kept under "Characters/[ INFO ]".
class CharacterConfigObject : public Engine::ScriptableObject {
public:
    std::shared_ptr<CharacterConfigData> characterData = std::make_shared<CharacterConfigData>();

    // The held record itself (shared).
    const std::shared_ptr<CharacterConfigData>& CurrentData() const { return characterData; }

    static void RegisterAssetType();
};

} // namespace ORVANE::Data::DataAssets
