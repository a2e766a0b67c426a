#pragma once

#include "data/chart/StoryboardData.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace ORVANE::Gameplay::Controls {

// One storyboard object: its events move, turn and scale it and give its colour. While the song clock is negative
// the object is transparent and stays where it is.
class StoryboardBaseControl : public Engine::Behaviour {
public:
    Data::StoryboardData CurrentData;
    int StoryboardIndex = -1;
    // Evaluated each frame, each channel 0 to 1.
    Engine::Color TargetColor{0, 0, 0, 0};
    Engine::MaterialPropertyBlock MaterialPropertyBlock;

    static int ShaderIDMainTex();
    static int ShaderIDColor();

    virtual void Init(Data::StoryboardData data, int index);
    // Evaluates the events at song time `nowTime`.
    virtual void OnUpdate(float nowTime);
};

} // namespace ORVANE::Gameplay::Controls
