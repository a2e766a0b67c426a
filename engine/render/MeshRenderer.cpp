/*
 * Looks up the MeshFilter on every call, so a swapped mesh takes effect at the next query or draw
 * without the renderer storing it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/Transform.h"

namespace Engine {

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh()) {
        return Renderer::bounds();
    }
    return WorldBounds(filter->sharedMesh()->bounds(), transform()->localToWorldMatrix());
}

bool MeshRenderer::PrepareDraw(const Camera&, RendererDraw& out) {
    auto* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0) {
        return false;
    }
    // A borrowed pointer: the filter keeps the mesh alive, so it must not change meshes before the
    // draw is done.
    out.mesh = filter->sharedMesh().get();
    out.objectToWorld = transform()->localToWorldMatrix();
    return true;
}

} // namespace Engine
