#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

class Camera;
class Mesh;

// What a renderer hands the cameras for one frame: the mesh to draw and where.
struct RendererDraw {
    const Mesh* mesh = nullptr;
    Matrix4x4 objectToWorld = Matrix4x4::identity();
    // Values the renderer itself sets (a sprite's texture), taking precedence over the property block.
    const ShaderValueSet* rendererValues = nullptr;
};

// The base of everything cameras draw: materials, a per-renderer property block and a sorting order. A renderer
// draws while it is enabled and its object active. Each material of sharedMaterials draws the renderer's mesh.
//
// `material()` gives the renderer a copy of its first material on first use (named "<name> (Instance)") so it can
// change on its own; the shared material stays untouched. The property block changes nothing shared at all and is
// the way to give renderers that share one material their own "_Color", "_Clip", "_MainTex" or "_FrameIndex".
class Renderer : public Behaviour {
public:
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The renderer's own copy of its first material (made once), or nullptr without a material.
    std::shared_ptr<Material> material();
    // Uses this material as the renderer's own.
    void SetMaterial(std::shared_ptr<Material> material);

    // Copies the block into the renderer (an empty block removes it) / copies the renderer's block out.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& dest) const;
    bool HasPropertyBlock() const { return !_block.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return _block; }

    // Within a render queue, lower orders draw first.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The world-space box around what it draws.
    virtual Bounds bounds() const;

    // The frame's draw for a camera; false when there is nothing to draw. Called by the scene renderer only.
    virtual bool PrepareDraw(const Camera& camera, RendererDraw& out) = 0;
    // The material drawn when the renderer has none set (a sprite's default); nullptr draws nothing.
    virtual std::shared_ptr<Material> DefaultMaterial() const { return nullptr; }

protected:
    Renderer() = default;
    // The world box around a local box under a transform matrix.
    static Bounds WorldBounds(const Bounds& local, const Matrix4x4& localToWorld);

private:
    std::vector<std::shared_ptr<Material>> _materials;
    bool _ownsMaterial = false;
    MaterialPropertyBlock _block;
    int _sortingOrder = 0;
};

} // namespace Engine
