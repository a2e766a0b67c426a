/*
 * Stores local position, rotation and scale, and derives world values from them on demand. Setters
 * mark the transform and its descendants dirty; readers go through EnsureWorld, which refreshes
 * the chain of parents first. World setters convert their argument into the parent's space and
 * then use the local setters, so the position hooks for subclasses run either way. The hierarchy
 * itself lives in the game objects: a transform reaches its parent, children and siblings through
 * GameObject and, for roots, through the scene's root list.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/scene/SceneData.h"

namespace Engine {
namespace {

// Dividing by a zero scale keeps the value instead of giving infinity: 6 by 2 gives 3, 6 by 0
// gives 6.
float SafeDivide(float value, float by) {
    return by != 0.0f ? value / by : value;
}

} // namespace

void Transform::SetLocalPositionRaw(const Vector3& position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::CopyLocalFrom(const Transform& other) {
    // A fresh transform's world values are dirty already; it has no children to tell.
    _localPosition = other._localPosition;
    _localRotation = other._localRotation;
    _localScale = other._localScale;
}

void Transform::SetLocalPosition(const Vector3& position) {
    SetLocalPositionRaw(position);
    // Runs after the new value is stored and marked dirty, so an override that reads the world
    // position gets the new one.
    OnLocalPositionSet();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    _localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkDirty();
}

void Transform::MarkDirty() {
    // Holds because EnsureWorld cleans the parents before the transform itself, so a clean
    // transform never sits below a dirty one. Code that clears _dirty in another order would make
    // this shortcut leave stale children.
    if (_dirty) {
        return; // everything below is dirty already
    }
    MarkSubtreeDirty();
}

// Walks the whole subtree without testing _dirty, unlike MarkDirty.
void Transform::MarkSubtreeDirty() {
    _dirty = true;
    _inverseDirty = true;
    for (auto& child : gameObject()->_children) {
        child->transform()->MarkSubtreeDirty();
    }
}

// Recurses upward until it meets a clean ancestor, then combines on the way back down. For a
// parent at (10,0,0) with scale 2 and no rotation, a child at local (3,0,0) ends up at world x =
// 10 + 2 * 3 = 16.
void Transform::EnsureWorld() const {
    if (!_dirty) {
        return;
    }
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (const Transform* p = parent()) {
        p->EnsureWorld();
        // The parent goes on the left: a point is taken through the local matrix first and the
        // parent's after it.
        _localToWorld = p->_localToWorld * local;
        _worldRotation = p->_worldRotation * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
    // The inverse is only flagged here and computed in worldToLocalMatrix, so reading a position
    // does not pay for a matrix inversion.
    _inverseDirty = true;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    EnsureWorld();
    return _localToWorld;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    EnsureWorld();
    if (_inverseDirty) {
        _worldToLocal = _localToWorld.inverse();
        _inverseDirty = false;
    }
    return _worldToLocal;
}

Vector3 Transform::position() const {
    EnsureWorld();
    // The fourth column of the matrix is the translation.
    return {_localToWorld.m03, _localToWorld.m13, _localToWorld.m23};
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* p = parent();
    // With a parent at (10,0,0) and scale 2, world x = 16 is stored as local x = (16 - 10) / 2 =
    // 3.
    SetLocalPosition(p != nullptr ? p->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    EnsureWorld();
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* p = parent();
    // World rotation is parent * local, so local is the parent's inverse * world. Under a parent
    // turned 90 degrees about y, a world turn of 120 about y is stored as 30.
    SetLocalRotation(p != nullptr ? Quaternion::Inverse(p->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    EnsureWorld();
    // Take the rotation out of the world matrix; what is left on the diagonal is the scale.
    Matrix4x4 scale = Matrix4x4::Rotate(Quaternion::Inverse(_worldRotation)) * _localToWorld;
    return {scale.m00, scale.m11, scale.m22};
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->_parent;
    return p != nullptr ? p->transform() : nullptr;
}

// A transform counts as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test. A null argument gives false.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == parent) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Setting the same parent again changes nothing, not even the sibling order.
    if (newParent == parent()) {
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + newParent->name() + "' the parent of '" + name() +
                        "': it is one of its own children.");
        return;
    }
    GameObject* object = gameObject();
    // The world values must be read before the move; afterwards they would be computed through the
    // new parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    detail::SceneData* scene = object->sceneData();
    if (scene == nullptr) {
        scene = detail::TargetSceneForNewObjects();
    }
    // Holds ownership while the object is in neither list, so it is not deleted between the two
    // calls.
    auto self = object->DetachFromOwner();
    object->AttachTo(newParent != nullptr ? newParent->gameObject() : nullptr, scene, std::move(self));
    // Must come before OnParentChanged, so that world values read there are computed under the new
    // parent.
    MarkSubtreeDirty();
    OnParentChanged();
    if (worldPositionStays) {
        if (newParent != nullptr) {
            Vector3 parentScale = newParent->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes a local scale of 3.
            _localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)};
            _localRotation = Quaternion::Inverse(newParent->rotation()) * worldRotation;
            // Set last and through SetLocalPosition, so OnLocalPositionSet runs with the new scale
            // and rotation already in place.
            SetLocalPosition(newParent->InverseTransformPoint(worldPosition));
        } else {
            _localScale = worldScale;
            _localRotation = worldRotation;
            SetLocalPosition(worldPosition);
        }
        MarkSubtreeDirty();
    }

    bool was = object->_activeInHierarchy;
    object->RefreshActiveInHierarchy();
    // Behaviours are told only when the move changed the effective state, for example from an
    // active parent to an inactive one.
    if (was != object->_activeInHierarchy && object->IsAlive() && !object->_tearingDown) {
        std::vector<Behaviour*> behaviours;
        object->CollectBehaviours(behaviours, object->_activeInHierarchy);
        if (object->_activeInHierarchy) {
            Lifecycle::Activate(behaviours);
        } else {
            Lifecycle::Deactivate(behaviours);
        }
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (const Transform* p = t->parent()) {
        t = p;
    }
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->_children.size());
}

Transform* Transform::GetChild(int index) const {
    auto& children = gameObject()->_children;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        throw ArgumentOutOfRangeException("Transform child out of bounds");
    }
    return children[static_cast<size_t>(index)]->transform();
}

// Returns nullptr for an object with neither parent nor scene, as TearDownScene leaves the roots
// it buries.
std::vector<std::unique_ptr<GameObject>>* Transform::SiblingList(GameObject* object) {
    if (object->_parent != nullptr) {
        return &object->_parent->_children;
    }
    return object->_scene != nullptr ? &object->_scene->roots : nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject* object = gameObject();
    auto* list = SiblingList(object);
    if (list == nullptr) {
        return 0;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == object) {
            return static_cast<int>(i);
        }
    }
    // 0 also stands for not being in a list, so it does not prove that the object is first.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* object = gameObject();
    auto* list = SiblingList(object);
    if (list == nullptr || list->empty()) {
        return;
    }
    int current = GetSiblingIndex();
    int last = static_cast<int>(list->size()) - 1;
    // Out-of-range values are clamped to the ends; SetAsLastSibling relies on this with its huge
    // index.
    index = index < 0 ? 0 : (index > last ? last : index);
    if (index == current) {
        return;
    }
    auto self = std::move((*list)[static_cast<size_t>(current)]);
    list->erase(list->begin() + current);
    // The index is the final place, counted after the removal. Moving A to 2 in A B C D leaves B C
    // D, then gives B C A D.
    list->insert(list->begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "/a/b" find the same child as "a/b".
        if (part.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        // Takes the first living child with the name and never goes back to try another. If two
        // children are called "a" and just the second has a "b", "a/b" finds nothing.
        for (auto& child : current->gameObject()->_children) {
            if (child->IsAlive() && child->name() == part) {
                next = child->transform();
                break;
            }
        }
        current = next;
    }
    // A path without any names ends where it began and gives nullptr, not this transform.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return worldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // In Self space the offset is rotated but not scaled: (0,0,1) moves one world unit along
    // forward even when the scale is 2.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch multiplies
        // on the left to turn about the world's.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    // A target at the object's own position gives no direction to face, so the rotation is left as
    // it is.
    if (direction.sqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(direction, worldUp));
    }
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target != nullptr) {
        LookAt(target->position(), worldUp);
    }
}

} // namespace Engine
