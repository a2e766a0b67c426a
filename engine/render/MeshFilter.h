#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _ownsMesh = false;
    }
    // The filter's own copy of its mesh (made once, so changing it changes no other object), or nullptr.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _ownsMesh = true;
    }

private:
    std::shared_ptr<Mesh> _mesh;
    bool _ownsMesh = false;
};

} // namespace Engine
