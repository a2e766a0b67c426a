#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UIVertex.h"

namespace Engine::UI {

// The mesh of one graphic in its local space: vertices and a triangle list of indices into them.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Builds a graphic's mesh: a graphic fills it in OnPopulateMesh, then every mesh effect on the object may rewrite it
// in ModifyMesh before it is stored for drawing.
class VertexHelper {
public:
    VertexHelper() = default;
    // Starts from an existing mesh.
    explicit VertexHelper(const UIMesh& mesh) : _vertices(mesh.vertices), _indices(mesh.indices) {}

    void Clear() {
        _vertices.clear();
        _indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(_indices.size()); }

    // Reads / replaces the vertex at index i (ArgumentOutOfRangeException outside the mesh).
    void PopulateUIVertex(UIVertex& vertex, int i) const;
    void SetUIVertex(const UIVertex& vertex, int i);

    void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0);
    void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0, const Vector4& uv1,
                 const Vector4& uv2, const Vector4& uv3, const Vector3& normal, const Vector4& tangent);
    void AddVert(const UIVertex& vertex) { _vertices.push_back(vertex); }
    void AddTriangle(int idx0, int idx1, int idx2);
    // Four vertices in order around the quad, as two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const UIVertex (&verts)[4]);
    // Vertices with their own indices (relative to the first vertex added here).
    void AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices);
    // A triangle list: every three vertices make one triangle.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& verts);
    // The mesh as a triangle list (three vertices per triangle, shared vertices repeated).
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    void FillMesh(UIMesh& mesh) const;

    std::vector<UIVertex>& vertices() { return _vertices; }
    const std::vector<UIVertex>& vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& indices() const { return _indices; }

private:
    std::vector<UIVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace Engine::UI
