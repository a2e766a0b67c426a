#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

enum class PrimitiveType { Quad, Cube };

// Triangles over vertex data: positions, and optionally colours, up to four texture coordinate channels (four
// numbers each), normals and tangents. Every array but the positions may be empty (the shader then reads white,
// zero, (0, 0, -1) and (1, 0, 0, 1)); non-empty ones have one entry per vertex. Triangles are index triples,
// clockwise seen from the front. Each change bumps version(), which tells the graphics device to upload it again.
class Mesh : public Object {
public:
    static constexpr int kUVChannels = 4;

    Mesh() = default;
    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }
    // The built-in meshes, shared (copy one before changing it): a 1x1 quad in the x-y plane facing -z (towards a
    // camera looking along +z), uv (0, 0) at its bottom left; a 1x1x1 cube. Both centred on the origin.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    static std::shared_ptr<Mesh> CreateQuad();
    static std::shared_ptr<Mesh> CreateCube();

    const std::vector<Vector3>& vertices() const { return _vertices; }
    // A new vertex count drops the other arrays of the old count, and the triangles when they no longer fit.
    void SetVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    const std::vector<Color>& colors() const { return _colors; }
    void SetColors(std::vector<Color> colors);
    // Channel 0 (uv).
    std::vector<Vector2> uv() const;
    void SetUVs(int channel, const std::vector<Vector2>& uvs);
    void SetUVs(int channel, std::vector<Vector4> uvs);
    const std::vector<Vector4>& GetUVs(int channel) const;
    const std::vector<Vector3>& normals() const { return _normals; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector4>& tangents() const { return _tangents; }
    void SetTangents(std::vector<Vector4> tangents);
    const std::vector<int>& triangles() const { return _triangles; }
    // Indices must name vertices that exist (else ArgumentException) and come in threes.
    void SetTriangles(std::vector<int> triangles);

    // Everything emptied.
    void Clear();
    const Bounds& bounds() const { return _bounds; }
    void RecalculateBounds();
    std::uint64_t version() const { return _version; }

private:
    void CheckLength(size_t count, const char* what) const;
    void Changed() { ++_version; }

    std::vector<Vector3> _vertices;
    std::vector<Color> _colors;
    std::vector<Vector4> _uvs[kUVChannels];
    std::vector<Vector3> _normals;
    std::vector<Vector4> _tangents;
    std::vector<int> _triangles;
    Bounds _bounds;
    std::uint64_t _version = 1;
};

} // namespace Engine
