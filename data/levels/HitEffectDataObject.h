#pragma once

#include <string>
#include <vector>

#include "engine/resources/ScriptableObject.h"

namespace ORVANE::Data::DataAssets {

// One hit effect of the content: the frame sheet of a judgement and how it plays.
struct HitEffectData {
    std::string accuracy; // "Precise", "Great" or "Blur"
    std::string sheet;    // resource path of the frame sheet
    int frameLength = 1;  // frames of the animation
    int columns = 1;      // sheet layout: frame 0 at the top left, counting along rows
    int rows = 1;
    float totalTime = 0; // s
    float size = 1;      // world units across the effect's quad at a HitFxSize of 1
    int poolSize = 0;    // effects made with the scene
};

// The data asset of the hit effects ("type": "HitEffectDataObject"), one entry per accuracy. Loading rejects a
// negative pool size and a sheet layout of fewer than one column or row.
class HitEffectDataObject : public Engine::ScriptableObject {
public:
    std::vector<HitEffectData> effects;

    static void RegisterAssetType();
};

} // namespace ORVANE::Data::DataAssets
