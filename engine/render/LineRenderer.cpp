/*
 * Turns a list of points into a camera-facing strip mesh, built anew at each PrepareDraw because
 * its shape depends on the camera. WorldPoints is the common first step of drawing and bounds: it
 * applies the transform and closes the loop, so the later steps work in world space and the draw
 * uses an identity matrix. One mesh is kept and refilled, so what one PrepareDraw built is
 * overwritten by the next.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/scene/Transform.h"

namespace Engine {

// A negative count empties the line. Shrinking drops points from the end.
void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<size_t>(std::max(0, count)), Vector3::zero());
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        throw ArgumentOutOfRangeException("LineRenderer: no position " + std::to_string(index));
    }
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        throw ArgumentOutOfRangeException("LineRenderer: no position " + std::to_string(index));
    }
    _positions[static_cast<size_t>(index)] = position;
}

std::shared_ptr<Material> LineRenderer::DefaultMaterial() const {
    return DefaultMaterials::Sprite();
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> points = _positions;
    if (!_useWorldSpace) {
        const Matrix4x4& m = transform()->localToWorldMatrix();
        for (Vector3& p : points) {
            p = m.MultiplyPoint3x4(p);
        }
    }
    // A closed line repeats its first point: A B C becomes A B C A. Two points stay open, since
    // closing them would only retrace the segment.
    if (_loop && points.size() > 2) {
        points.push_back(points.front());
    }
    return points;
}

Bounds LineRenderer::bounds() const {
    std::vector<Vector3> points = WorldPoints();
    if (points.empty()) {
        return Renderer::bounds();
    }
    Bounds b(points[0], Vector3::zero());
    for (const Vector3& p : points) {
        b.Encapsulate(p);
    }
    // The strip may widen in any direction as the camera moves, so every axis grows by half the
    // larger width: widths 1 and 3 with multiplier 1 add 1.5.
    float half = std::max(_startWidth, _endWidth) * _widthMultiplier * 0.5f;
    b.extents += Vector3(half, half, half);
    return b;
}

bool LineRenderer::PrepareDraw(const Camera& camera, RendererDraw& out) {
    std::vector<Vector3> points = WorldPoints();
    if (points.size() < 2) {
        return false;
    }
    // Distance travelled up to each point. Points at x = 0, 3 and 4 give 0, 3, 4, and so t = 0,
    // 0.75, 1 below.
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    }
    float length = along.back();
    Vector3 cameraPosition = camera.position();
    Vector3 cameraForward = camera.transform()->forward();
    Vector3 cameraUp = camera.transform()->up();

    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    vertices.reserve(points.size() * 2);
    Vector3 lastSide = cameraUp;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = points[i];
        Vector3 before = i > 0 ? points[i - 1] : p;
        Vector3 after = i + 1 < n ? points[i + 1] : p;
        // A closed line has at least 4 entries here, and points[n - 1] repeats points[0]; hence n
        // - 2. For A B C A both ends take C and B as neighbours and get the same direction.
        if (_loop && n > 3 && (i == 0 || i + 1 == n)) {
            // The closing point: its neighbours are across the seam.
            before = points[n - 2];
            after = points[1];
        }
        Vector3 direction = (after - before).normalized();
        Vector3 view = camera.orthographic() ? cameraForward : (p - cameraPosition).normalized();
        Vector3 side = Vector3::Cross(view, direction).normalized();
        // A line running along the view, or one whose neighbours coincide, has no side of its own.
        // It keeps the previous one, or the camera's up at the first point, so the strip doesn't
        // collapse.
        if (side == Vector3::zero()) {
            side = lastSide;
        }
        lastSide = side;
        // The length is 0 when all points coincide; t then stays 0 instead of dividing by zero.
        float t = length > 0 ? along[i] / length : 0.0f;
        float half = (_startWidth + (_endWidth - _startWidth) * t) * _widthMultiplier * 0.5f;
        Color color = Color::LerpUnclamped(_startColor, _endColor, t);
        vertices.push_back(p - side * half);
        vertices.push_back(p + side * half);
        colors.push_back(color);
        colors.push_back(color);
        uvs.emplace_back(t, 0.0f);
        uvs.emplace_back(t, 1.0f);
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1. For i = 1, b is 2 and the segment's triangles
            // are (2, 3, 5) and (5, 4, 2).
            int b = static_cast<int>(i * 2);
            triangles.insert(triangles.end(), {b, b + 1, b + 3, b + 3, b + 2, b});
        }
    }
    if (!_mesh) {
        _mesh = Mesh::Create();
        _mesh->SetName("Line");
    }
    // Vertices go first: the mesh checks the other arrays and the triangle indices against its
    // current vertex count.
    _mesh->SetVertices(std::move(vertices));
    _mesh->SetColors(std::move(colors));
    _mesh->SetUVs(0, uvs);
    _mesh->SetTriangles(std::move(triangles));
    out.mesh = _mesh.get();
    out.objectToWorld = Matrix4x4::identity();
    return true;
}

} // namespace Engine
