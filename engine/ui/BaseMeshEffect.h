#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/VertexHelper.h"

namespace Engine::UI {

class Graphic;

// A component that rewrites the mesh of the graphic on its object each time that mesh is rebuilt (outlines, shadows,
// gradients). Enabling or disabling it rebuilds the mesh.
class BaseMeshEffect : public Behaviour {
public:
    Graphic* graphic() const;
    virtual void ModifyMesh(VertexHelper& vh) = 0;

protected:
    BaseMeshEffect() = default;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine::UI
