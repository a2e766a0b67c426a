#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace Engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the scene: it looks along its transform's +z with y up, through a perspective projection with a
// vertical field of view (or an orthographic one), and draws the renderers of the layers in its culling mask into
// its viewport of the screen or into a render texture. Cameras draw in order of depth, lower first.
//
// Screen points are pixels from the bottom left of the camera's target; their z is the distance in front of the
// camera along its forward axis. The view uses the transform's position and rotation only (not its scale).
class Camera : public Behaviour {
public:
    // The background colour of the field.
    static constexpr Color kDefaultBackground{11.0f / 255.0f, 14.0f / 255.0f, 23.0f / 255.0f, 1.0f};

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    // Vertical, in degrees (default 60); kept within 1e-5 to 179.
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float farClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the view's height in world units, for orthographic cameras (default 5).
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Width over height of the viewport, unless set; ResetAspect goes back to following the viewport.
    float aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0; }

    CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const Color& backgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& color) { _background = color; }
    float depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    // Bit i set: renderers on layer i are drawn. Everything by default.
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    // The target; null draws to the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
    // The viewport as fractions of the target (default the whole target).
    const Rect& rect() const { return _rect; }
    void SetRect(const Rect& rect) { _rect = rect; }
    // The viewport in pixels of the target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // World to the camera's own space, which looks down -z (the usual GPU convention).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // A ray from the near plane through the screen point (its z is ignored).
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    // The camera's world position (its transform's).
    Vector3 position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _aspect = 0.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _background = kDefaultBackground;
    float _depth = 0.0f;
    int _cullingMask = -1;
    std::shared_ptr<RenderTexture> _target;
    Rect _rect{0, 0, 1, 1};
};

} // namespace Engine
