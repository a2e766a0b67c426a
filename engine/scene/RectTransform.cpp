/*
 * Turns anchors, pivot, anchored position and size into a local position and a rectangle. Setters
 * store their value, ApplyAnchoredPosition derives the local position from it, and OnRectChanged
 * makes child rectangles follow, level by level. OnLocalPositionSet goes the other way and derives
 * the anchored position. Sizes are not stored but computed by rect() from the parent chain on each
 * call.
 */
#include "engine/scene/RectTransform.h"

#include "engine/core/GameObject.h"

namespace Engine {

RectTransform* RectTransform::ConvertTransformOf(GameObject& object) {
    if (auto* rect = dynamic_cast<RectTransform*>(object.transform())) {
        return rect;
    }
    std::unique_ptr<RectTransform> made(new RectTransform());
    RectTransform* rect = made.get();
    // Copied before ReplaceTransform, while object.transform() is still the old one.
    rect->CopyLocalFrom(*object.transform());
    object.ReplaceTransform(std::move(made));
    rect->_anchoredPosition = {rect->localPosition().x, rect->localPosition().y};
    rect->ApplyAnchoredPosition();
    rect->MarkSubtreeDirty();
    rect->OnRectChanged();
    return rect;
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    _anchorMin = anchor;
    ApplyAnchoredPosition();
    OnRectChanged();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    _anchorMax = anchor;
    ApplyAnchoredPosition();
    OnRectChanged();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    _pivot = pivot;
    ApplyAnchoredPosition();
    OnRectChanged();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    _anchoredPosition = position;
    // Moving changes neither the size nor the rectangle in local space, so children need no
    // update.
    ApplyAnchoredPosition();
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    _sizeDelta = size;
    // The anchor point does not depend on _sizeDelta, so only the children have to be placed
    // again.
    OnRectChanged();
}

void RectTransform::SetOffsetMin(const Vector2& offset) {
    Vector2 change = offset - offsetMin();
    _sizeDelta -= change;
    // Moves the lower-left corner and leaves the upper-right one in place. With size 100, pivot
    // 0.5 and position 0, going from -50 to -30 gives size 80 and position 10, so offsetMax stays
    // 50.
    _anchoredPosition += Vector2::Scale(change, Vector2::one() - _pivot);
    ApplyAnchoredPosition();
    OnRectChanged();
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    Vector2 change = offset - offsetMax();
    _sizeDelta += change;
    _anchoredPosition += Vector2::Scale(change, _pivot);
    ApplyAnchoredPosition();
    OnRectChanged();
}

Rect RectTransform::ParentRect() const {
    if (auto* parentRect = dynamic_cast<const RectTransform*>(parent())) {
        return parentRect->rect();
    }
    return Rect::zero();
}

Rect RectTransform::rect() const {
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 200 *
    // 0.5 + 20 = 120; a pivot of 0.5 puts the left edge at -60.
    Vector2 size = Vector2::Scale(ParentRect().size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect parentRect = ParentRect();
    // Between separate anchors the reference point lies at the pivot's fraction of their span.
    Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parentRect.position() + Vector2::Scale(parentRect.size(), anchor);
}

void RectTransform::ApplyAnchoredPosition() {
    Vector2 reference = AnchorReference();
    SetLocalPositionRaw({reference.x + _anchoredPosition.x, reference.y + _anchoredPosition.y, localPosition().z});
}

void RectTransform::OnLocalPositionSet() {
    Vector2 reference = AnchorReference();
    _anchoredPosition = {localPosition().x - reference.x, localPosition().y - reference.y};
}

void RectTransform::OnParentChanged() {
    ApplyAnchoredPosition();
    OnRectChanged();
}

void RectTransform::OnRectChanged() {
    Transform* self = this;
    for (int i = 0; i < self->childCount(); ++i) {
        // The walk stops at a plain Transform, because rectangles below it see an empty parent and
        // do not depend on this size.
        if (auto* child = dynamic_cast<RectTransform*>(self->GetChild(i))) {
            child->ApplyAnchoredPosition();
            child->OnRectChanged();
        }
    }
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parentSize = ParentRect().size();
    Vector2 sizeDelta = _sizeDelta;
    float parent = i == 0 ? parentSize.x : parentSize.y;
    float span = i == 0 ? _anchorMax.x - _anchorMin.x : _anchorMax.y - _anchorMin.y;
    (i == 0 ? sizeDelta.x : sizeDelta.y) = size - parent * span;
    SetSizeDelta(sizeDelta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& corner : corners) {
        corner = TransformPoint(corner);
    }
    return corners;
}

} // namespace Engine
