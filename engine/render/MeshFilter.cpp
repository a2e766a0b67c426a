/*
 * Gives a filter its own mesh by copying the shared one on the first call of mesh(); later calls
 * return that same copy.
 */
#include "engine/render/MeshFilter.h"

namespace Engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (_mesh && !_ownsMesh) {
        auto copy = Mesh::Create();
        copy->SetName(_mesh->name() + " Instance");
        // Positions go first: the other arrays must match their count.
        copy->SetVertices(_mesh->vertices());
        copy->SetColors(_mesh->colors());
        for (int c = 0; c < Mesh::kUVChannels; ++c) {
            copy->SetUVs(c, _mesh->GetUVs(c));
        }
        copy->SetNormals(_mesh->normals());
        copy->SetTangents(_mesh->tangents());
        copy->SetTriangles(_mesh->triangles());
        _mesh = copy;
        _ownsMesh = true;
    }
    return _mesh;
}

} // namespace Engine
