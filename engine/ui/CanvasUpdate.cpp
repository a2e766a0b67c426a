/*
 * Walks the enabled canvases in drawing order and turns their graphics into one batched draw list.
 * ForEachGraphic sorts the canvases and Walk descends each tree, handing down alpha, raycast
 * blocking and clipping; raycasts use the same visits, so hits agree with what is drawn.
 * PerformUpdate first sizes the root canvases, then collects the visits, rebuilds the meshes and
 * finally appends vertices, indices and commands to a static list that drawList exposes until the
 * next update refills it.
 */
#include "engine/ui/CanvasUpdate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace Engine::UI {
namespace {

// State inherited from the objects above. Walk takes it by value, so a change made for one subtree
// does not leak into its siblings.
struct Context {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clipRect;
};

Rect Intersect(const Rect& a, const Rect& b) {
    float xMin = std::max(a.xMin(), b.xMin());
    float yMin = std::max(a.yMin(), b.yMin());
    // The upper edges are held at or above the lower ones, so rectangles that do not meet give
    // zero size instead of a negative one. Spans 0 to 10 and 20 to 30 yield 20 to 20.
    float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void Clip(Context& context, const Rect& rect) {
    context.clipRect = context.clipped ? Intersect(context.clipRect, rect) : rect;
    context.clipped = true;
}

// Visits the object before its children, which makes parents draw beneath them. The order counter
// is passed by reference and runs on across canvases, so each visit gets a distinct number.
void Walk(GameObject* object, Canvas* canvas, Context context, bool groupRoot, int& order,
          const std::function<void(const GraphicVisit&)>& visit) {
    if (!object->activeInHierarchy()) {
        return;
    }
    // The group's own canvas is exempt from this test; otherwise an overriding canvas would return
    // here at its own root and draw nothing.
    if (!groupRoot) {
        if (auto* nested = object->GetComponent<Canvas>(); nested != nullptr && nested->enabled()) {
            // This subtree is walked as a separate group from ForEachGraphic. Descending here as
            // well would visit its graphics twice.
            if (nested->overrideSorting()) {
                return;
            }
            canvas = nested;
        }
    }
    for (CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
        if (!group->enabled()) {
            continue;
        }
        // Replaces what was inherited instead of combining with it. With 0.5 from above and 0.8
        // here, the subtree gets 0.8 rather than 0.4.
        if (group->ignoreParentGroups()) {
            context.alpha = group->alpha();
            context.blocksRaycasts = group->blocksRaycasts();
        } else {
            context.alpha *= group->alpha();
            context.blocksRaycasts = context.blocksRaycasts && group->blocksRaycasts();
        }
    }
    Mask* mask = object->GetComponent<Mask>();
    bool maskOn = mask != nullptr && mask->MaskEnabled();
    if (Graphic* graphic = object->GetComponent<Graphic>(); graphic != nullptr && graphic->enabled()) {
        GraphicVisit v;
        v.graphic = graphic;
        v.canvas = canvas;
        v.alpha = context.alpha;
        v.blocksRaycasts = context.blocksRaycasts;
        // A hidden mask graphic is still visited and still uses up an order number, because
        // raycasts need it even though PerformUpdate does not draw it.
        v.hidden = maskOn && !mask->showMaskGraphic();
        v.clipped = context.clipped && graphic->maskable();
        v.clipRect = context.clipRect;
        v.order = order++;
        visit(v);
    }
    // Clipping is narrowed after the object's own graphic was visited, so a mask limits its
    // children but not itself. Nested masks intersect.
    if (auto* rectMask = object->GetComponent<RectMask2D>(); rectMask != nullptr && rectMask->enabled()) {
        Clip(context, rectMask->screenRect());
    }
    if (maskOn) {
        Clip(context, mask->screenRect());
    }
    Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i) {
        Walk(transform->GetChild(i)->gameObject(), canvas, context, false, order, visit);
    }
}

UIDrawList& List() {
    static UIDrawList list;
    return list;
}

// Holds raw pointers, so it is refilled at the start of each update and not read outside it.
std::vector<GraphicVisit>& Visits() {
    static std::vector<GraphicVisit> visits;
    return visits;
}

} // namespace

void CanvasUpdate::UpdateCanvasLayouts() {
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            continue;
        }
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
            scaler->Handle();
        } else {
            canvas->FitToScreen();
        }
    }
}

void CanvasUpdate::ForEachGraphic(const std::function<void(const GraphicVisit&)>& visit) {
    struct Group {
        Canvas* canvas;
        int order;
        int sequence;
    };
    std::vector<Group> groups;
    int sequence = 0;
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (!canvas->isActiveAndEnabled()) {
            continue;
        }
        // Other nested canvases get no group of their own, since they are reached while walking
        // the canvas above them.
        if (canvas->isRootCanvas() || canvas->overrideSorting()) {
            groups.push_back({canvas, canvas->renderOrder(), sequence++});
        }
    }
    // The sort is stable, so canvases with equal orders keep the order in which they were enabled.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.order < b.order; });
    int order = 0;
    for (const Group& group : groups) {
        Context context;
        // The walk for an overriding nested canvas starts at that canvas, so the groups above it
        // have to be gathered here. It starts at the parent because Walk applies the groups on the
        // canvas object itself. Clipping is not gathered, so masks above do not cut this canvas.
        if (!group.canvas->isRootCanvas()) {
            Transform* parent = group.canvas->transform()->parent();
            context.alpha = CanvasGroup::InheritedAlpha(parent->gameObject());
            context.blocksRaycasts = CanvasGroup::AllowsRaycasts(parent->gameObject());
        }
        Walk(group.canvas->gameObject(), group.canvas, context, true, order, visit);
    }
}

void CanvasUpdate::PerformUpdate() {
    UpdateCanvasLayouts();
    auto& visits = Visits();
    visits.clear();
    ForEachGraphic([&](const GraphicVisit& v) { visits.push_back(v); });

    // Rebuild first, so that every glyph a text needs is in its font's atlas before the atlas is read. A growth of an
    // atlas during the rebuilds makes the texts built before it stale: they are built once more.
    for (int pass = 0; pass < 3; ++pass) {
        bool again = false;
        for (const GraphicVisit& v : visits) {
            if (!v.hidden) {
                v.graphic->RebuildWithScale(v.canvas != nullptr ? v.canvas->scaleFactor() : 1.0f);
            }
        }
        // Checked after the whole pass, since rebuilding a later graphic can make an earlier one
        // dirty again. The limit of three passes keeps a graphic that stays dirty from stalling
        // the frame.
        for (const GraphicVisit& v : visits) {
            again = again || (!v.hidden && v.graphic->verticesDirty());
        }
        if (!again) {
            break;
        }
    }

    UIDrawList& list = List();
    list.Clear();
    int depth = 0;
    for (const GraphicVisit& v : visits) {
        Graphic* graphic = v.graphic;
        // Stays -1 for a graphic that is skipped below; those that are drawn are numbered from 0
        // upwards.
        graphic->_depth = -1;
        const UIMesh& mesh = graphic->mesh();
        if (v.hidden || mesh.vertices.empty() || mesh.indices.empty()) {
            continue;
        }
        Color tint = graphic->tint();
        float alpha = v.alpha * tint.a;
        // Fully transparent graphics cost no vertices, yet they were visited and can still be hit
        // by raycasts.
        if (alpha <= 0.0f) {
            continue;
        }
        const Matrix4x4& matrix = graphic->transform()->localToWorldMatrix();
        // Mesh indices count from the mesh's own first vertex, so they are shifted by this base
        // when copied: with 100 vertices already in the list, index 2 becomes 102.
        auto base = static_cast<std::uint32_t>(list.vertices.size());
        float xMin = 1e30f, yMin = 1e30f, xMax = -1e30f, yMax = -1e30f;
        for (const UIVertex& vertex : mesh.vertices) {
            UIDrawVertex out;
            out.position = matrix.MultiplyPoint3x4(vertex.position);
            Color c = Color(vertex.color) * Color(tint.r, tint.g, tint.b, alpha);
            out.color = Color32(c);
            out.uv0 = vertex.uv0;
            out.uv1 = vertex.uv1;
            out.uv2 = vertex.uv2;
            out.uv3 = vertex.uv3;
            xMin = std::min(xMin, out.position.x);
            xMax = std::max(xMax, out.position.x);
            yMin = std::min(yMin, out.position.y);
            yMax = std::max(yMax, out.position.y);
            list.vertices.push_back(out);
        }
        // The bounds are known only once the vertices are transformed, so a mesh wholly outside
        // its clip rectangle is taken back out here. No indices have been added yet, so trimming
        // the vertices restores the list.
        if (v.clipped && !Rect::MinMaxRect(xMin, yMin, xMax, yMax).Overlaps(v.clipRect)) {
            list.vertices.resize(base);
            continue;
        }
        auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
        for (std::uint32_t index : mesh.indices) {
            list.indices.push_back(base + index);
        }
        std::shared_ptr<Object> texture = graphic->mainTexture();
        std::shared_ptr<Material> material = graphic->material();
        AdditionalCanvasShaderChannels channels =
            v.canvas != nullptr ? v.canvas->additionalShaderChannels() : AdditionalCanvasShaderChannels::None;
        bool merged = false;
        if (!list.commands.empty()) {
            UIDrawCommand& last = list.commands.back();
            // Only the last command may grow: joining an earlier one would change the drawing
            // order, and its index range would no longer be contiguous. Clip rectangles are
            // compared just when clipping is on, as they have no effect otherwise.
            if (last.texture == texture && last.clipped == v.clipped && (!v.clipped || last.clipRect == v.clipRect) &&
                last.channels == channels && last.material == material) {
                last.indexCount += static_cast<std::uint32_t>(mesh.indices.size());
                last.vertexCount += static_cast<std::uint32_t>(mesh.vertices.size());
                merged = true;
            }
        }
        if (!merged) {
            UIDrawCommand command;
            command.texture = std::move(texture);
            command.material = std::move(material);
            // The command keeps the graphic that opened the batch; ones merged in later do not
            // replace it.
            command.graphic = graphic;
            command.clipped = v.clipped;
            command.clipRect = v.clipRect;
            command.channels = channels;
            command.firstIndex = firstIndex;
            command.indexCount = static_cast<std::uint32_t>(mesh.indices.size());
            command.firstVertex = base;
            command.vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
            list.commands.push_back(std::move(command));
        }
        graphic->_depth = depth++;
        ++list.graphicCount;
    }
}

const UIDrawList& CanvasUpdate::drawList() {
    return List();
}

} // namespace Engine::UI
