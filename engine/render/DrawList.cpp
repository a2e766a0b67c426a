/*
 * Gathers what a camera has to draw from the loaded scenes and puts it in drawing order. Collect
 * walks the renderers under each scene root, drops those that are disabled, masked out or have
 * nothing to draw, and makes one item per material; Sort then orders the items by the values
 * recorded in them. Items hold raw pointers to renderers, meshes and materials, so they must be
 * used while these still exist.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/Transform.h"

namespace Engine {

std::vector<DrawItem> DrawList::Collect(Camera& camera) {
    std::vector<DrawItem> items;
    const int mask = camera.cullingMask();
    const Vector3 eye = camera.position();
    const Vector3 forward = camera.transform()->forward();
    const bool orthographic = camera.orthographic();
    for (detail::SceneData* scene : detail::LoadedScenes(true)) {
        for (const auto& root : scene->roots) {
            for (Renderer* renderer : root->GetComponentsInChildren<Renderer>()) {
                if (!renderer->isActiveAndEnabled()) {
                    continue;
                }
                int layer = renderer->gameObject()->layer();
                // The range is checked first because shifting by a negative or too large layer is
                // undefined.
                if (layer < 0 || layer > 31 || (mask & (1 << layer)) == 0) {
                    continue;
                }
                RendererDraw draw;
                if (!renderer->PrepareDraw(camera, draw) || draw.mesh == nullptr) {
                    continue;
                }
                Vector3 offset = renderer->bounds().center - eye;
                // The squared distance sorts the same as the real one and saves a root; an
                // orthographic view ignores sideways offset.
                float distance = orthographic ? Vector3::Dot(offset, forward) : offset.sqrMagnitude();
                auto add = [&](const Material* material) {
                    DrawItem item;
                    item.renderer = renderer;
                    item.mesh = draw.mesh;
                    item.objectToWorld = draw.objectToWorld;
                    item.material = material;
                    item.block = renderer->HasPropertyBlock() ? &renderer->propertyBlock() : nullptr;
                    item.rendererValues = draw.rendererValues;
                    item.queue = material->renderQueue();
                    item.sortingOrder = renderer->sortingOrder();
                    item.distance = distance;
                    item.order = items.size();
                    items.push_back(item);
                };
                bool any = false;
                for (const auto& material : renderer->sharedMaterials()) {
                    if (material) {
                        add(material.get());
                        any = true;
                    }
                }
                // A list that holds nothing but null materials counts as having none.
                if (!any) {
                    if (auto fallback = renderer->DefaultMaterial()) {
                        add(fallback.get());
                    }
                }
            }
        }
    }
    return items;
}

void DrawList::Sort(std::vector<DrawItem>& items) {
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (RenderQueue::IsTransparent(a.queue) && a.distance != b.distance) {
            return a.distance > b.distance;
        }
        // Each item of one Collect has its own order, so ties come out the same each time although
        // std::sort does not keep equal items in place.
        return a.order < b.order;
    });
}

} // namespace Engine
