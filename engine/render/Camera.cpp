/*
 * Turns world positions into viewport fractions and screen pixels and back, and keeps the list of
 * enabled cameras. OnEnable and OnDisable maintain that list, which main and allCameras search.
 * World points go through the view and projection matrices to the viewport, then through pixelRect
 * to pixels; the reverse path undoes these steps and also makes rays. Matrices and pixel sizes are
 * worked out anew on each call, so a moved transform or resized target counts at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>>& state =
        StaticReset::MakeState<std::vector<Ref<Camera>>>("Engine::Camera", [](auto& s) { s.clear(); });
    return state;
}

Matrix4x4 FlipZ() {
    return Matrix4x4::Scale(Vector3(1, 1, -1));
}

} // namespace

Camera* Camera::main() {
    for (const auto& ref : Enabled()) {
        Camera* camera = ref.get();
        if (camera != nullptr && camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // The result is a separate list, so a caller may enable or disable cameras while walking it.
    std::vector<Camera*> out;
    for (const auto& ref : Enabled()) {
        Camera* camera = ref.get();
        if (camera != nullptr && camera->isActiveAndEnabled()) {
            out.push_back(camera);
        }
    }
    return out;
}

void Camera::OnEnable() {
    Enabled().push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
    // Refs that have gone null are dropped along the way, so the list does not collect dead
    // entries.
    std::erase_if(Enabled(), [this](const Ref<Camera>& ref) { return ref.get() == this || ref.get() == nullptr; });
}

void Camera::SetFieldOfView(float degrees) {
    // At 0 degrees the perspective scale would be infinite, and at 180 it would be zero, which
    // ViewportToWorldPoint divides by.
    _fieldOfView = std::clamp(degrees, 0.00001f, 179.0f);
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(_target ? _target->width() : Screen::width());
    float h = static_cast<float>(_target ? _target->height() : Screen::height());
    Rect r = _rect;
    // The corners are clamped, not the sizes: x 0.5 with width 1 on a target 800 wide runs from
    // 0.5 to 1 and gives x 400, width 400.
    float x0 = std::clamp(r.x, 0.0f, 1.0f);
    float y0 = std::clamp(r.y, 0.0f, 1.0f);
    float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
    float y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (_aspect > 0) {
        return _aspect;
    }
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::position() const {
    return transform()->position();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    // The inverse puts a point 5 ahead at z = 5; the flip makes that -5.
    return FlipZ() * pose.inverse();
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()) * FlipZ();
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (_orthographic) {
        return Matrix4x4::Ortho(-_orthographicSize * a, _orthographicSize * a, -_orthographicSize, _orthographicSize,
                                _near, _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, a, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    Vector4 view = worldToCameraMatrix() * Vector4(position.x, position.y, position.z, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // A point in the camera's own plane has w = 0 in perspective; the tiny value avoids dividing
    // by zero.
    float w = clip.w != 0.0f ? clip.w : 1e-7f;
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    Matrix4x4 p = projectionMatrix();
    float nx = position.x * 2.0f - 1.0f;
    float ny = position.y * 2.0f - 1.0f;
    float d = position.z;
    Vector3 view;
    if (_orthographic) {
        // Orthographic clip x is m00 times view x plus m03, so the offset comes off before
        // dividing, and depth plays no part.
        view = Vector3((nx - p.m03) / p.m00, (ny - p.m13) / p.m11, -d);
    } else {
        // In perspective clip w equals the depth d, so nx is multiplied by it first: nx 0.5, d 10
        // and m00 1 give x = 5.
        view = Vector3(nx * d / p.m00, ny * d / p.m11, -d);
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    Rect r = pixelRect();
    float w = r.width != 0.0f ? r.width : 1.0f;
    float h = r.height != 0.0f ? r.height : 1.0f;
    return Vector3((position.x - r.x) / w, (position.y - r.y) / h, position.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    Rect r = pixelRect();
    return Vector3(r.x + position.x * r.width, r.y + position.y * r.height, position.z);
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    Vector3 origin = ViewportToWorldPoint(Vector3(position.x, position.y, _near));
    // A second point one unit deeper at the same viewport position gives the direction.
    Vector3 further = ViewportToWorldPoint(Vector3(position.x, position.y, _near + 1.0f));
    return Ray(origin, further - origin);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

} // namespace Engine
