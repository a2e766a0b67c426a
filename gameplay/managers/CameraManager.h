#pragma once

#include <optional>

#include "data/chart/CameraData.h"
#include "engine/core/Object.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace ORVANE::Gameplay::Managers {

// Moves the game camera by the chart's camera events, optionally riding on a track, and keeps the horizontal field
// of view of a 16:9 screen on narrower screens.
class CameraManager : public Utils::Singleton::ComponentSingleton<CameraManager> {
public:
    // Scene references: the rig (the camera's parent), the camera, and the background scaled with the view.
    Engine::Ref<Engine::Transform> baseTransform;
    Engine::Ref<Engine::Camera> targetCamera;
    Engine::Ref<Engine::Transform> backGroundTransform;

    void Init(const Data::CameraData& data);
    void OnUpdate();
    void UpdateMovement();
    void UpdateEvents();

    // The vertical field of view shown at the screen's aspect for a chart value (clamped, widened below 16:9).
    static float FitFieldOfView(float chartFov, float aspect);
    // The uniform scale of the background for a final vertical field of view.
    static float BackGroundScale(float fov);

private:
    const Data::CameraData* _data = nullptr;
};

} // namespace ORVANE::Gameplay::Managers
