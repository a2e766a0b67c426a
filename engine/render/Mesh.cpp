/*
 * Holds a mesh's vertex data and triangle indices and keeps them consistent. Colours, uvs, normals
 * and tangents are each either empty or one entry per vertex, and each triangle index names an
 * existing vertex. The setters check against the current vertex count, so SetVertices must come
 * before the rest when a mesh is built. Each change to the data ends in Changed(). Primitive hands
 * out built-in shapes, made by the same setters on first request.
 */
#include "engine/render/Mesh.h"

#include <array>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

// The enum value is the index, so another PrimitiveType needs a larger array. The slot is returned
// by reference for Primitive to fill. A reset only drops these pointers; a mesh held elsewhere
// lives on.
std::shared_ptr<Mesh>& Builtin(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 2>& meshes =
        StaticReset::MakeState<std::array<std::shared_ptr<Mesh>, 2>>("Engine::Mesh", [](auto& built) {
            for (auto& mesh : built) {
                mesh.reset();
            }
        });
    return meshes[static_cast<int>(type)];
}

} // namespace

// Every caller gets the same mesh, so changing it changes it for all of them. After a reset the
// next call builds a new one.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    std::shared_ptr<Mesh>& mesh = Builtin(type);
    if (!mesh) {
        mesh = type == PrimitiveType::Quad ? CreateQuad() : CreateCube();
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateQuad() {
    auto mesh = Create();
    mesh->SetName("Quad");
    // A unit square around the origin facing -z, its corners running bottom left, top left, top
    // right, bottom right. The uvs follow the same order, and both triangles run clockwise seen
    // from the front.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetUVs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateCube() {
    auto mesh = Create();
    mesh->SetName("Cube");
    // Each face: its normal, and two axes (right, up) as seen from outside, so the corners run clockwise.
    struct Face {
        Vector3 normal, right, up;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Vector3> normals;
    std::vector<int> triangles;
    for (const Face& f : faces) {
        // Faces share no vertices, since a corner needs a different normal on each of its three
        // faces: 24 vertices and 36 indices in all. The third face starts at base 8, giving (8, 9,
        // 10) and (10, 11, 8).
        int base = static_cast<int>(vertices.size());
        // The centre of the face. For the first face it is (0, 0, -0.5), and the first corner is
        // (-0.5, -0.5, -0.5).
        Vector3 c = f.normal * 0.5f;
        vertices.push_back(c - f.right * 0.5f - f.up * 0.5f);
        vertices.push_back(c - f.right * 0.5f + f.up * 0.5f);
        vertices.push_back(c + f.right * 0.5f + f.up * 0.5f);
        vertices.push_back(c + f.right * 0.5f - f.up * 0.5f);
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        normals.insert(normals.end(), 4, f.normal);
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(0, uvs);
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // With an unchanged count everything else is kept, so moving the vertices of a finished mesh
    // takes this one call.
    if (vertices.size() != _vertices.size()) {
        // Arrays of the old vertex count no longer fit; the caller sets them again.
        size_t count = vertices.size();
        auto drop = [count](auto& array) {
            if (array.size() != count) {
                array.clear();
            }
        };
        drop(_colors);
        for (auto& uvs : _uvs) {
            drop(uvs);
        }
        drop(_normals);
        drop(_tangents);
        // Triangles survive if all their indices still fit. Going from 4 vertices to 6 keeps a
        // quad's indices; going to 3 clears them all because of index 3. The loop must stop after
        // the clear, which invalidates its iterators.
        for (int index : _triangles) {
            if (index >= static_cast<int>(count)) {
                _triangles.clear();
                break;
            }
        }
    }
    _vertices = std::move(vertices);
    // Reads _vertices, so it has to follow the assignment.
    RecalculateBounds();
    Changed();
}

void Mesh::CheckLength(size_t count, const char* what) const {
    // An empty array is accepted and removes that attribute.
    if (count != 0 && count != _vertices.size()) {
        throw ArgumentException(std::string("Mesh: the ") + what + " array must have one entry per vertex");
    }
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckLength(colors.size(), "colours");
    _colors = std::move(colors);
    Changed();
}

// Channel 0 only; the z and w that a Vector4 channel may hold are left out.
std::vector<Vector2> Mesh::uv() const {
    std::vector<Vector2> out;
    out.reserve(_uvs[0].size());
    for (const Vector4& v : _uvs[0]) {
        out.emplace_back(v.x, v.y);
    }
    return out;
}

// Channels are stored as Vector4, so (x, y) becomes (x, y, 0, 0). The channel and length checks
// happen in the overload called at the end.
void Mesh::SetUVs(int channel, const std::vector<Vector2>& uvs) {
    std::vector<Vector4> wide;
    wide.reserve(uvs.size());
    for (const Vector2& v : uvs) {
        wide.emplace_back(v.x, v.y, 0.0f, 0.0f);
    }
    SetUVs(channel, std::move(wide));
}

void Mesh::SetUVs(int channel, std::vector<Vector4> uvs) {
    if (channel < 0 || channel >= kUVChannels) {
        throw ArgumentOutOfRangeException("Mesh: uv channel " + std::to_string(channel) + " does not exist");
    }
    CheckLength(uvs.size(), "uv");
    _uvs[channel] = std::move(uvs);
    Changed();
}

const std::vector<Vector4>& Mesh::GetUVs(int channel) const {
    if (channel < 0 || channel >= kUVChannels) {
        throw ArgumentOutOfRangeException("Mesh: uv channel " + std::to_string(channel) + " does not exist");
    }
    return _uvs[channel];
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckLength(normals.size(), "normals");
    _normals = std::move(normals);
    Changed();
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    CheckLength(tangents.size(), "tangents");
    _tangents = std::move(tangents);
    Changed();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        throw ArgumentException("Mesh: the number of triangle indices must be a multiple of 3");
    }
    // All indices are checked before any is stored, so a throw leaves the old triangles. With 4
    // vertices, 0 to 3 are valid.
    for (int index : triangles) {
        if (index < 0 || index >= vertexCount()) {
            throw ArgumentException("Mesh: a triangle index names a vertex that does not exist");
        }
    }
    _triangles = std::move(triangles);
    Changed();
}

void Mesh::Clear() {
    _vertices.clear();
    _colors.clear();
    for (auto& uvs : _uvs) {
        uvs.clear();
    }
    _normals.clear();
    _tangents.clear();
    _triangles.clear();
    // Without this the bounds would still describe the removed vertices.
    _bounds = Bounds();
    Changed();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero, which would pull the origin in: a mesh from x = 5
    // to 7 would get bounds from 0 to 7.
    Vector3 lo = _vertices[0];
    Vector3 hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

} // namespace Engine
