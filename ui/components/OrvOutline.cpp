/*
 * Widens a graphic's mesh to make room for an outline. Start gives the graphic its material, turns
 * on the canvas channels that carry uv1 and uv2, and calls _Refresh, which hands colour and width
 * to the material and marks the vertices dirty. ModifyMesh then unpacks the mesh into triangles,
 * has ProcessVertices grow them and writes them back.
 */
#include "ui/components/OrvOutline.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

using Engine::Vector2;
using Engine::UI::UIVertex;

// The shared work list of every outline; used only within one ModifyMesh.
std::vector<UIVertex>& VertexList() {
    // Static, so its storage is reused from one mesh to the next; two uses must not overlap.
    static std::vector<UIVertex> list;
    return list;
}

Vector2 XY(const Engine::Vector3& v) {
    return {v.x, v.y};
}
Vector2 XY(const Engine::Vector4& v) {
    return {v.x, v.y};
}

// A very short vector counts as having no direction, which avoids dividing by a length near 0.
Vector2 UnitOrZero(Vector2 v) {
    const float length = v.magnitude();
    return length < 1e-5f ? Vector2::zero() : v / length;
}

// What the three corners of a triangle share: the middle of its bounding box, the edge closer to
// the x axis and the other edge with their texture steps, and its texture bounds.
struct TriangleFrame {
    Vector2 center;
    Vector2 x, y;
    Vector2 ux, uy;
    Vector2 uvMin, uvMax;
};

// A texture step along an edge, per unit of position; an edge of no length adds nothing.
Vector2 StepPerUnit(Vector2 uvStep, float distance, float edgeLength) {
    return edgeLength > 0.0f ? uvStep * (distance / edgeLength) : Vector2::zero();
}

void SetNewPosAndUV(UIVertex& vertex, const TriangleFrame& f, float w) {
    // Corners move away from the box centre on both axes, so a triangle 10 wide grows to 14 with w
    // = 2. A coordinate exactly on the centre goes to the negative side.
    const float dx = vertex.position.x > f.center.x ? w : -w;
    const float dy = vertex.position.y > f.center.y ? w : -w;
    vertex.position.x += dx;
    vertex.position.y += dy;
    // An edge may run against its axis, and the sign turns its texture step back. For the edge
    // (-10, 0) with texture step (-0.5, 0) and dx = 2, the step is -0.1 * -1 = +0.1 in x.
    const float sx = Vector2::Dot(f.x, Vector2::right()) > 0.0f ? 1.0f : -1.0f;
    const float sy = Vector2::Dot(f.y, Vector2::up()) > 0.0f ? 1.0f : -1.0f;
    const Vector2 step = StepPerUnit(f.ux, dx, f.x.magnitude()) * sx + StepPerUnit(f.uy, dy, f.y.magnitude()) * sy;
    vertex.uv0.x += step.x;
    vertex.uv0.y += step.y;
    vertex.uv1 = {f.uvMin.x, f.uvMin.y, 0.0f, 0.0f};
    vertex.uv2 = {f.uvMax.x, f.uvMax.y, 0.0f, 0.0f};
}

} // namespace

int OrvOutline::OutlineColor() {
    static const int id = Engine::Shader::PropertyToID("_OutlineColor");
    return id;
}

int OrvOutline::OutlineWidth() {
    static const int id = Engine::Shader::PropertyToID("_OutlineWidth");
    return id;
}

float OrvOutline::_Min(float a, float b, float c) {
    return std::min({a, b, c});
}
float OrvOutline::_Max(float a, float b, float c) {
    return std::max({a, b, c});
}
Vector2 OrvOutline::_Min(Vector2 a, Vector2 b, Vector2 c) {
    return {_Min(a.x, b.x, c.x), _Min(a.y, b.y, c.y)};
}
Vector2 OrvOutline::_Max(Vector2 a, Vector2 b, Vector2 c) {
    return {_Max(a.x, b.x, c.x), _Max(a.y, b.y, c.y)};
}

void OrvOutline::Start() {
    BaseMeshEffect::Start();
    Engine::UI::Graphic* target = graphic();
    if (target == nullptr) {
        return;
    }
    if (std::shared_ptr<Engine::Shader> shader = Engine::Shader::Find("ORVANE/Outline")) {
        // Each outline creates its own material, so the colour and width set by _Refresh stay with
        // this graphic.
        target->SetMaterial(Engine::Material::Create(shader));
    }
    if (Engine::UI::Canvas* canvas = target->canvas()) {
        using Channels = Engine::UI::AdditionalCanvasShaderChannels;
        Channels channels = canvas->additionalShaderChannels();
        // Adds to the channels already on, so those that other components need are kept.
        for (Channels needed : {Channels::TexCoord1, Channels::TexCoord2}) {
            if (!Engine::UI::HasChannel(channels, needed)) {
                channels = channels | needed;
            }
        }
        canvas->SetAdditionalShaderChannels(channels);
    }
    _Refresh();
}

// The width is used twice, by the shader and by ModifyMesh, so a change must reach the material
// and also cause a mesh rebuild.
void OrvOutline::_Refresh() {
    Engine::UI::Graphic* target = graphic();
    if (target == nullptr) {
        return;
    }
    if (std::shared_ptr<Engine::Material> material = target->material()) {
        material->SetColor(OutlineColor(), outlineColor);
        material->SetFloat(OutlineWidth(), outlineWidth);
    }
    target->SetVerticesDirty();
}

void OrvOutline::ModifyMesh(Engine::UI::VertexHelper& vh) {
    std::vector<UIVertex>& list = VertexList();
    list.clear();
    // The stream holds three separate vertices per triangle, the layout ProcessVertices walks. It
    // must be copied out before Clear empties the helper.
    vh.GetUIVertexStream(list);
    ProcessVertices(list, outlineWidth);
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
}

void OrvOutline::ProcessVertices(std::vector<UIVertex>& vertices, float width) {
    for (size_t i = 0; i + 3 <= vertices.size(); i += 3) {
        UIVertex& v1 = vertices[i];
        UIVertex& v2 = vertices[i + 1];
        UIVertex& v3 = vertices[i + 2];
        const Vector2 p1 = XY(v1.position), p2 = XY(v2.position), p3 = XY(v3.position);
        const Vector2 u1 = XY(v1.uv0), u2 = XY(v2.uv0), u3 = XY(v3.uv0);
        TriangleFrame f;
        f.center = {(_Min(p1.x, p2.x, p3.x) + _Max(p1.x, p2.x, p3.x)) / 2.0f,
                    (_Min(p1.y, p2.y, p3.y) + _Max(p1.y, p2.y, p3.y)) / 2.0f};
        const Vector2 e1 = p2 - p1;
        const Vector2 e2 = p3 - p2;
        // Corners (0,10), (10,10), (10,0) give e1 = (10,0) with alignment 1 and e2 = (0,-10) with
        // 0, so e1 becomes the x edge. On a tie e2 does.
        if (std::abs(Vector2::Dot(UnitOrZero(e1), Vector2::right())) >
            std::abs(Vector2::Dot(UnitOrZero(e2), Vector2::right()))) {
            f.x = e1;
            f.ux = u2 - u1;
            f.y = e2;
            f.uy = u3 - u2;
        } else {
            f.x = e2;
            f.ux = u3 - u2;
            f.y = e1;
            f.uy = u2 - u1;
        }
        f.uvMin = _Min(u1, u2, u3);
        f.uvMax = _Max(u1, u2, u3);
        SetNewPosAndUV(v1, f, width);
        SetNewPosAndUV(v2, f, width);
        SetNewPosAndUV(v3, f, width);
    }
}

} // namespace ORVANE::GameUI::Global::Components
