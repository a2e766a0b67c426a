#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Draws a polyline as a strip that faces the camera: its points (in world space, or in the object's space when
// useWorldSpace is off), a width and a colour that run from the start values to the end values along its length,
// optionally closed into a loop. Without a material it draws with Sprites/Default; uv runs 0 to 1 along the line
// and across it.
class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(_positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Throws ArgumentOutOfRangeException outside [0, positionCount).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& GetPositions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }

    float startWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    float widthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float multiplier) { _widthMultiplier = multiplier; }
    const Color& startColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    const Color& endColor() const { return _endColor; }
    void SetEndColor(const Color& color) { _endColor = color; }
    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    Bounds bounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDraw& out) override;
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    std::vector<Vector3> WorldPoints() const;

    std::vector<Vector3> _positions{Vector3::zero(), Vector3::forward()};
    float _startWidth = 1.0f;
    float _endWidth = 1.0f;
    float _widthMultiplier = 1.0f;
    Color _startColor = Color::white();
    Color _endColor = Color::white();
    bool _useWorldSpace = true;
    bool _loop = false;
    std::shared_ptr<Mesh> _mesh;
};

} // namespace Engine
