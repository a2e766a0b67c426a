/*
 * Drives the game camera each frame from the chart's camera data. Init has to supply that data
 * first; until then OnUpdate does nothing. UpdateMovement places the rig, either at a fixed pose
 * or on a track, and UpdateEvents then moves the camera relative to it, sets the field of view and
 * scales the background to match.
 */
#include "gameplay/managers/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/chart/GameplayUtility.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"

namespace ORVANE::Gameplay::Managers {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

} // namespace

float CameraManager::FitFieldOfView(float chartFov, float aspect) {
    // The limits keep the half angle above 0 and below 90 degrees, where the tangent is usable.
    float fov = std::clamp(chartFov, 0.00001f, 179.0f);
    constexpr float kWide = 16.0f / 9.0f;
    if (aspect < kWide) {
        // The width seen depends on tan(fov / 2) times the aspect, so the tangent grows by as much
        // as the aspect shrinks. A chart value of 60 on a 4:3 screen becomes about 75.2 degrees.
        fov = 2.0f * std::atan(std::tan(fov * 0.5f * kDegToRad) * kWide / aspect) * kRadToDeg;
    }
    return fov;
}

float CameraManager::BackGroundScale(float fov) {
    // The floor of 1 stops the background from shrinking in narrow views: 60 degrees gives about
    // 1.002, and 40 degrees would give 0.63 but stays at 1.
    return std::max(std::tan(fov * 0.5f * kDegToRad) * 1.735f, 1.0f);
}

void CameraManager::Init(const Data::CameraData& data) {
    if (!LevelManager::HasLevel()) {
        return;
    }
    // Only the address is kept, so the camera data must outlive the manager's use of it.
    _data = &data;
    if (baseTransform) {
        baseTransform->gameObject()->SetName(data.BindingMovementIndex < 0
                                                 ? std::string("[ Game Camera ]")
                                                 : "[ Game Camera ] - " + std::to_string(data.BindingMovementIndex));
    }
}

void CameraManager::OnUpdate() {
    if (_data == nullptr) {
        return;
    }
    UpdateMovement();
    UpdateEvents();
}

void CameraManager::UpdateMovement() {
    if (!baseTransform) {
        return;
    }
    const int bound = _data->BindingMovementIndex;
    const LevelManager* level = LevelManager::Instance();
    // An index outside the level's tracks is treated like no binding, which puts the rig back at
    // its default pose.
    if (bound < 0 || level == nullptr || bound >= static_cast<int>(level->Tracks.size())) {
        baseTransform->SetPositionAndRotation(Engine::Vector3(0, 0, -10), Engine::Quaternion::identity());
        baseTransform->SetLocalScale(Engine::Vector3::one());
        return;
    }
    const Engine::Transform* track = level->Tracks[static_cast<size_t>(bound)]->transform();
    // The track's pose is read as it stands now, so a track updated later in the frame would make
    // the camera trail it by one frame.
    baseTransform->SetPositionAndRotation(track->position(), track->rotation());
    baseTransform->SetLocalScale(track->lossyScale());
}

void CameraManager::UpdateEvents() {
    using Utils::GameplayUtility;
    const float t = ProgressManager::NowTime();
    if (targetCamera) {
        Engine::Transform* camera = targetCamera->transform();
        camera->SetLocalPosition(Engine::Vector3(GameplayUtility::GetValueFromTrackEvent(t, _data->MoveXEvent, 0),
                                                 GameplayUtility::GetValueFromTrackEvent(t, _data->MoveYEvent, 0),
                                                 GameplayUtility::GetValueFromTrackEvent(t, _data->MoveZEvent, 0)));
        camera->SetLocalRotation(
            Engine::Quaternion::Euler(GameplayUtility::GetValueFromTrackEvent(t, _data->RotateXEvent, 0),
                                      GameplayUtility::GetValueFromTrackEvent(t, _data->RotateYEvent, 0),
                                      GameplayUtility::GetValueFromTrackEvent(t, _data->RotateZEvent, 0)));
    }
    const float aspect = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    // The background below uses this fitted value, not the chart's, so it also grows when the view
    // is widened on a narrow screen.
    const float fov = FitFieldOfView(GameplayUtility::GetValueFromTrackEvent(t, _data->FOVEvent, 60), aspect);
    if (targetCamera) {
        targetCamera->SetFieldOfView(fov);
    }
    if (backGroundTransform) {
        const float scale = BackGroundScale(fov);
        backGroundTransform->SetLocalScale(Engine::Vector3(scale, scale, scale));
    }
}

} // namespace ORVANE::Gameplay::Managers
