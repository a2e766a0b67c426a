/*
 * Keeps a mesh as one vertex list and one index list, with calls to append to it, edit single
 * vertices and turn it into a flat triangle stream or back. New vertices go to the end of the
 * list, so a caller that adds its own triangles reads currentVertCount() first and counts from
 * there. Access to a single vertex by number is range-checked and throws, while triangle indices
 * are stored as given. GetUIVertexStream leaves out an index that points past the vertices.
 */
#include "engine/ui/VertexHelper.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Engine::UI {
namespace {

void CheckIndex(int i, size_t count) {
    if (i < 0 || static_cast<size_t>(i) >= count) {
        throw ArgumentOutOfRangeException("vertex index " + std::to_string(i) + " is outside the mesh of " +
                                          std::to_string(count) + " vertices");
    }
}

} // namespace

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
    CheckIndex(i, _vertices.size());
    vertex = _vertices[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
    CheckIndex(i, _vertices.size());
    _vertices[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector4& uv0) {
    UIVertex vertex;
    vertex.position = position;
    vertex.color = color;
    vertex.uv0 = uv0;
    _vertices.push_back(vertex);
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector4& uv0, const Vector4& uv1,
                           const Vector4& uv2, const Vector4& uv3, const Vector3& normal, const Vector4& tangent) {
    _vertices.push_back({position, normal, tangent, color, uv0, uv1, uv2, uv3});
}

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
    _indices.push_back(static_cast<std::uint32_t>(idx0));
    _indices.push_back(static_cast<std::uint32_t>(idx1));
    _indices.push_back(static_cast<std::uint32_t>(idx2));
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&verts)[4]) {
    // The count has to be read before the vertices go in. On a mesh of 4 vertices the quad becomes
    // 4 to 7, with triangles (4, 5, 6) and (6, 7, 4).
    int start = currentVertCount();
    for (const UIVertex& v : verts) {
        _vertices.push_back(v);
    }
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices) {
    int start = currentVertCount();
    _vertices.insert(_vertices.end(), verts.begin(), verts.end());
    // Index 0 means verts[0], so with 10 vertices already present an index of 2 is stored as 12.
    for (int index : indices) {
        _indices.push_back(static_cast<std::uint32_t>(start + index));
    }
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& verts) {
    int start = currentVertCount();
    _vertices.insert(_vertices.end(), verts.begin(), verts.end());
    // One or two leftover vertices are appended but get no triangle: 7 vertices give two
    // triangles. Writing i + 2 on the left also keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 2 < verts.size(); i += 3) {
        int first = start + static_cast<int>(i);
        AddTriangle(first, first + 1, first + 2);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(_indices.size());
    for (std::uint32_t index : _indices) {
        if (index < _vertices.size()) {
            stream.push_back(_vertices[index]);
        }
    }
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    mesh.vertices = _vertices;
    mesh.indices = _indices;
}

} // namespace Engine::UI
