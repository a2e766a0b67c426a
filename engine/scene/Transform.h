#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

enum class Space { World = 0, Self = 1 };

// Position, rotation and scale of a game object, and its place in the hierarchy. Local values are stored; world
// values are computed when read and cached until this transform or a parent changes. Left-handed, y up, +z forward;
// Euler angles in degrees, applied about z, then x, then y.
//
// The children of a transform are the transforms of its game object's children, in sibling order.
class Transform : public Component {
public:
    const Vector3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& angles) { SetLocalRotation(Quaternion::Euler(angles)); }

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& angles) { SetRotation(Quaternion::Euler(angles)); }
    // The world scale, as far as a vector can tell it (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Transform* parent() const;
    // Moves this object under `parent` (nullptr: a root of its scene), as the last child. With worldPositionStays
    // the world position, rotation and scale are kept; otherwise the local ones are. A parent inside this object's
    // own subtree is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    // Throws ArgumentOutOfRangeException for an index outside [0, childCount).
    Transform* GetChild(int index) const;
    // The index among the siblings (among the scene's roots for a root).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The child at a path of names ("a/b"), inactive children included; nullptr when none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* parent) const;

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Direction only: rotation, no scale.
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    // Rotation and scale, no position.
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    // Turns forward toward the point, with up as close to worldUp as it can be.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

protected:
    Transform() = default;

    // Sets the local position without telling RectTransform (which keeps anchoredPosition in step).
    void SetLocalPositionRaw(const Vector3& position);
    // Takes the other's local position, rotation and scale as they are (a transform not yet in a hierarchy).
    void CopyLocalFrom(const Transform& other);
    // Called after the local position was set from outside.
    virtual void OnLocalPositionSet() {}
    // Called after the parent changed, before world values are restored.
    virtual void OnParentChanged() {}
    // This transform and every one below it must recompute their world values.
    void MarkDirty();
    void MarkSubtreeDirty();

private:
    friend class GameObject;

    void EnsureWorld() const;
    static std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* object);

    Vector3 _localPosition = Vector3::zero();
    Quaternion _localRotation = Quaternion::identity();
    Vector3 _localScale = Vector3::one();

    // Cached world values: when _dirty is set here it is set on every transform below too.
    mutable bool _dirty = true;
    mutable bool _inverseDirty = true;
    mutable Matrix4x4 _localToWorld;
    mutable Matrix4x4 _worldToLocal;
    mutable Quaternion _worldRotation = Quaternion::identity();
};

} // namespace Engine
