#pragma once

#include "data/levels/JudgementData.h"
#include "engine/resources/ScriptableObject.h"
#include <memory>

namespace ORVANE::Data::DataAssets {

// The data asset of the judgement windows ("type": "JudgementDataObject").
class JudgementDataObject : public Engine::ScriptableObject {
public:
    std::shared_ptr<JudgementData> judgementData = std::make_shared<JudgementData>();

    // The held record itself (shared).
    const std::shared_ptr<JudgementData>& CurrentData() const { return judgementData; }

    static void RegisterAssetType();
};

} // namespace ORVANE::Data::DataAssets
