#pragma once

#include <array>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Transform.h"

namespace Engine {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle. Anchors (fractions of the
// parent rectangle) say what the rectangle's corners follow; pivot (a fraction of its own rectangle) is the point
// anchoredPosition places, measured from the anchor point; sizeDelta is the size beyond the anchors' span. offsetMin
// and offsetMax (the lower-left and upper-right corners measured from their anchors) are another view of the same
// values. The local x and y position always equal the anchor point plus anchoredPosition, so a parent's change of
// size moves and stretches its children at once. A parent that is not a RectTransform counts as an empty rectangle.
//
// Made by GameObject::AddComponent<RectTransform>(); a new one has anchors and pivot (0.5, 0.5) and size 100 x 100.
// Layout and drawing belong to the UI toolkit.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& anchor);
    const Vector2& anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& anchor);
    const Vector2& pivot() const { return _pivot; }
    // Keeps anchoredPosition, so the rectangle moves around the pivot's new place.
    void SetPivot(const Vector2& pivot);
    const Vector2& anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position);
    const Vector2& sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& size);
    Vector2 offsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }
    void SetOffsetMin(const Vector2& offset);
    Vector2 offsetMax() const { return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot); }
    void SetOffsetMax(const Vector2& offset);

    // The rectangle in local space: its origin is at the pivot.
    Rect rect() const;
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const { corners = GetWorldCorners(); }

protected:
    void OnLocalPositionSet() override;
    void OnParentChanged() override;

private:
    friend class GameObject; // AddComponent<RectTransform>() converts through ConvertTransformOf
    RectTransform() = default;

    // Replaces the object's plain Transform with a RectTransform with the same local values (the one it has when it
    // has one); the old local x and y become the anchored position, so a fresh object under a panel sits at its
    // anchor. Refs to the old Transform read null afterwards.
    static RectTransform* ConvertTransformOf(GameObject& object);

    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    void ApplyAnchoredPosition();
    // The rectangle changed: children follow.
    void OnRectChanged();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition = Vector2::zero();
    Vector2 _sizeDelta{100.0f, 100.0f};
};

} // namespace Engine
