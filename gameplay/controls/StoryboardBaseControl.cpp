/*
 * Places, turns, scales and colours one storyboard object from its chart events at a given song
 * time. Init stores the data; each OnUpdate then evaluates it afresh, writes the transform and
 * leaves the colour in TargetColor for a subclass to draw.
 */
#include "gameplay/controls/StoryboardBaseControl.h"

#include <algorithm>

#include "data/chart/GameplayUtility.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"

namespace ORVANE::Gameplay::Controls {

using Utils::GameplayUtility;

int StoryboardBaseControl::ShaderIDMainTex() {
    return Engine::Material::MainTexId();
}

int StoryboardBaseControl::ShaderIDColor() {
    return Engine::Material::ColorId();
}

void StoryboardBaseControl::Init(Data::StoryboardData data, int index) {
    CurrentData = std::move(data);
    StoryboardIndex = index;
}

void StoryboardBaseControl::OnUpdate(float nowTime) {
    // The negated comparison also catches a time that is not a number, which `nowTime < 0` would
    // let through to the events.
    if (!(nowTime >= 0)) {
        TargetColor = {0, 0, 0, 0};
        return;
    }
    const Data::StoryboardData& data = CurrentData;
    auto value = [nowTime](const Data::ChartArray<Data::TrackEvent>& events, float fallback) {
        return GameplayUtility::GetValueFromTrackEvent(nowTime, events, fallback);
    };
    Engine::Transform* self = transform();
    self->SetLocalPosition({value(data.MoveXEvent, 0), value(data.MoveYEvent, 0), value(data.MoveZEvent, 0)});
    self->SetLocalRotation(Engine::Quaternion::Euler(value(data.RotateXEvent, 0), value(data.RotateYEvent, 0),
                                                     value(data.RotateZEvent, 0)));
    self->SetLocalScale({value(data.ScaleXEvent, 1) * data.ScaleFactorX, value(data.ScaleYEvent, 1) * data.ScaleFactorY,
                         value(data.ScaleZEvent, 1) * data.ScaleFactorZ});
    auto channel = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // Red, green and blue events run from 0 to 255 but alpha from 0 to 1: a red of 51 gives 0.2.
    // With the alpha fallback of 0 the object is transparent.
    TargetColor = {channel(value(data.ColorREvent, 255) / 255.0f), channel(value(data.ColorGEvent, 255) / 255.0f),
                   channel(value(data.ColorBEvent, 255) / 255.0f), channel(value(data.AlphaEvent, 0))};
}

} // namespace ORVANE::Gameplay::Controls
