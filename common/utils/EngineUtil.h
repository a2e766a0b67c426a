#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/utils/MathUtil.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector4.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace Tolvex::Common::Utils {

// Helpers over engine objects: assignment checks, component lookups in scenes, hierarchy and UI layout helpers,
// small geometry helpers and one-argument event types. Everything but the assignment checks is main thread only.
class EngineUtil {
public:
    EngineUtil() = delete;

    // One-argument events for the common argument types.
    class EngineEventInt : public ::Engine::Event<int> {};
    class EngineEventBool : public ::Engine::Event<bool> {};
    class EngineEventFloat : public ::Engine::Event<float> {};
    class EngineEventDouble : public ::Engine::Event<double> {};
    class EngineEventString : public ::Engine::Event<std::string> {};
    class EngineEventException : public ::Engine::Event<std::exception_ptr> {};
    class EngineEventObject : public ::Engine::Event<::Engine::GameObject*> {};

    // Tests of the reference alone: an object that was set counts as assigned even after the engine destroyed it.
    // They call no engine service and may run on any thread.
    static bool IsUnassigned(const ::Engine::Object* object) { return object == nullptr; }
    template <class T> static bool IsUnassigned(const ::Engine::Ref<T>& object) { return !object.IsAssigned(); }
    template <class T> static bool IsUnassigned(const std::shared_ptr<T>& object) { return object == nullptr; }

    static bool IsAssigned(const ::Engine::Object* object) { return !IsUnassigned(object); }
    template <class T> static bool IsAssigned(const ::Engine::Ref<T>& object) { return !IsUnassigned(object); }
    template <class T> static bool IsAssigned(const std::shared_ptr<T>& object) { return !IsUnassigned(object); }

    // Scene component queries. A component matches when it is a T (a run-time type test, so derived classes and
    // implementers of an interface match). Each root object of the scene is searched in the engine's order, through
    // its active descendants depth-first. A scene that is not loaded logs an error and yields nothing.

    // The first component that is a T, or nullptr.
    template <class T> static T* GetComponentInScene(const ::Engine::Scene& scene) {
        if (!scene.isLoaded()) {
            LogSceneNotLoaded("GetComponentInScene");
            return nullptr;
        }
        for (::Engine::GameObject* root : scene.GetRootGameObjects()) {
            if (T* found = root->GetComponentInChildren<T>(false)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> static T* GetComponentInScene(const ::Engine::GameObject* object) {
        return GetComponentInScene<T>(object->scene());
    }
    template <class T> static T* GetComponentInScene(const ::Engine::Component* behaviour) {
        return GetComponentInScene<T>(behaviour->gameObject()->scene());
    }

    // Appends every component that is a T to result, in walk order; clears result first when asked (also for a
    // scene that is not loaded).
    template <class T>
    static void GetComponentsInScene(const ::Engine::Scene& scene, std::vector<T*>& result, bool clearResult = true) {
        if (clearResult) {
            result.clear();
        }
        if (!scene.isLoaded()) {
            LogSceneNotLoaded("GetComponentsInScene");
            return;
        }
        for (::Engine::GameObject* root : scene.GetRootGameObjects()) {
            for (T* found : root->GetComponentsInChildren<T>(false)) {
                result.push_back(found);
            }
        }
    }
    template <class T>
    static void GetComponentsInScene(const ::Engine::GameObject* object, std::vector<T*>& result,
                                     bool clearResult = true) {
        GetComponentsInScene<T>(object->scene(), result, clearResult);
    }
    template <class T>
    static void GetComponentsInScene(const ::Engine::Component* behaviour, std::vector<T*>& result,
                                     bool clearResult = true) {
        GetComponentsInScene<T>(behaviour->gameObject()->scene(), result, clearResult);
    }

    // The same over every scene of the scene list, in index order.
    template <class T> static void GetComponentsInAllScenes(std::vector<T*>& result, bool clearResult = true) {
        if (clearResult) {
            result.clear();
        }
        const int count = ::Engine::SceneManager::sceneCount();
        for (int i = 0; i < count; ++i) {
            GetComponentsInScene<T>(::Engine::SceneManager::GetSceneAt(i), result, false);
        }
    }

    // Lookups.

    // The instance of SinglePerSceneBehaviour<T> for a scene (or the scene of an object or behaviour).
    template <class T> static T* GetComponentSinglePerScene(const ::Engine::Scene& scene) {
        return T::GetInstance(scene);
    }
    template <class T> static T* GetComponentSinglePerScene(const ::Engine::GameObject* object) {
        return T::GetInstance(object->scene());
    }
    template <class T> static T* GetComponentSinglePerScene(const ::Engine::Component* behaviour) {
        return T::GetInstance(behaviour->gameObject()->scene());
    }

    // The object's component of type T, or a new one added to it.
    template <class T> static T* GetOrAddComponent(::Engine::GameObject* object) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
        return object->AddComponent<T>();
    }
    template <class T> static T* GetOrAddComponent(const ::Engine::Component* behaviour) {
        return GetOrAddComponent<T>(behaviour->gameObject());
    }

    // The active object of that name in the loaded scenes, or a new empty one. Logs a warning on every call.
    static ::Engine::GameObject* GetGlobalSceneObject(const std::string& name);
    template <class T> static T* GetGlobalComponent(const std::string& name) {
        return GetOrAddComponent<T>(GetGlobalSceneObject(name));
    }

    // Hierarchy.

    static void DestroyAllChildren(::Engine::Transform* node) { DestroyChildren(node, 0, -1); }
    // Destroys the children from index start on, count of them (-1: all), the last one first. Each child is detached
    // from the node before the engine is asked to destroy it, so the node's child count and indexes reflect every
    // removal at once. The range is cut to the children that exist.
    static void DestroyChildren(::Engine::Transform* node, int start = 0, int count = -1);
    // Sets every child's game object inactive, from the last child to the first; the children stay attached.
    static void DeactiveAllChildren(::Engine::Transform* node);
    // Local position := (x, y, the current local z).
    static void SetLocalPositionXY(::Engine::Transform* node, float x, float y);
    static void SetLocalPositionXY(::Engine::Transform* node, const ::Engine::Vector2& xy);

    // UI layout rectangles. Every anchor and offset setter writes the min value first, then the max value.

    // Unit scale, no rotation, the given anchors (by default stretched over the whole parent), anchored position
    // (0, 0, 0) and zero offsets.
    static void ResetLocally(::Engine::RectTransform* rect, float minAnchorX = 0, float maxAnchorX = 1,
                             float minAnchorY = 0, float maxAnchorY = 1);
    // Copies size delta, local position, max anchor, min anchor, pivot, anchored 3-D position, max offset and min
    // offset, in that order.
    static void CopyTo(const ::Engine::RectTransform* source, ::Engine::RectTransform* target);
    static void SetAnchor(::Engine::RectTransform* rect, float x, float y);
    static void SetAnchor(::Engine::RectTransform* rect, float minX, float maxX, float minY, float maxY);
    static void SetAnchorX(::Engine::RectTransform* rect, float value);
    static void SetAnchorX(::Engine::RectTransform* rect, float min, float max);
    static void SetAnchorY(::Engine::RectTransform* rect, float value);
    static void SetAnchorY(::Engine::RectTransform* rect, float min, float max);
    static void SetOffset(::Engine::RectTransform* rect, float x, float y);
    static void SetOffset(::Engine::RectTransform* rect, float minX, float maxX, float minY, float maxY);
    static void SetOffsetX(::Engine::RectTransform* rect, float value);
    static void SetOffsetX(::Engine::RectTransform* rect, float min, float max);
    static void SetOffsetY(::Engine::RectTransform* rect, float value);
    static void SetOffsetY(::Engine::RectTransform* rect, float min, float max);
    // The point at normalised coordinates ratio of the element's local rectangle, with z 0.
    static ::Engine::Vector3 GetAnchoredLocalPosition(const ::Engine::RectTransform* rect,
                                                      const ::Engine::Vector2& ratio);
    // The same point in world space.
    static ::Engine::Vector3 GetAnchoredWorldPosition(const ::Engine::RectTransform* rect,
                                                      const ::Engine::Vector2& ratio);

    // Geometry: plain single-float arithmetic without clamping or checks (a zero divisor gives infinity or NaN).

    // The point at normalised coordinates p of rectangle r.
    static ::Engine::Vector2 NormalizedToPointUnclamped(const ::Engine::Rect& r, const ::Engine::Vector2& p);
    // The normalised coordinates of point p in rectangle r.
    static ::Engine::Vector2 PointToNormalizedUnclamped(const ::Engine::Rect& r, const ::Engine::Vector2& p);
    // (xMin, yMin, xMax, yMax).
    static ::Engine::Vector4 ToVector(const ::Engine::Rect& r);
    static ::Engine::Rect ScaleBy(const ::Engine::Rect& r, const ::Engine::Vector2& scale);
    static ::Engine::Rect NormalizeTo(const ::Engine::Rect& r, const ::Engine::Vector2& size);
    // (dot product, 2-D cross product).
    static ::Engine::Vector2 DotCross(const ::Engine::Vector2& a, const ::Engine::Vector2& b);
    // The product of a and b read as complex numbers.
    static ::Engine::Vector2 ComplexMultiply(const ::Engine::Vector2& a, const ::Engine::Vector2& b);
    // 1 / length; +infinity for the zero vector.
    static float InvLength(const ::Engine::Vector2& v);
    // atan2(v.y, v.x) in radians.
    static float Angle(const ::Engine::Vector2& v);
    // Per-axis interpolation; the factor comes first.
    static ::Engine::Vector2 LerpUnclamped(const ::Engine::Vector2& t, const ::Engine::Vector2& a,
                                           const ::Engine::Vector2& b);
    static ::Engine::Vector2 InverseLerpUnclamped(const ::Engine::Vector2& v, const ::Engine::Vector2& a,
                                                  const ::Engine::Vector2& b);
    // Each axis rounded with MathUtil::RoundToInt under the mode.
    static ::Engine::Vector2Int RoundToInt(const ::Engine::Vector2& v,
                                           MathUtil::RoundingMode mode = MathUtil::RoundingMode::Round);
    // The ray with its origin moved by m as a point and its direction by m as a vector.
    static ::Engine::Ray MultiplyRay(const ::Engine::Matrix4x4& m, const ::Engine::Ray& ray);
    // Transforms the ray by m and crosses its line with the plane z = 0: (x, y of the crossing, the transformed
    // direction's z, k with crossing = origin - k * direction). A direction parallel to the plane gives
    // (+inf, +inf, 0, 0).
    static ::Engine::Vector4 CastRayAlongZAxis(const ::Engine::Matrix4x4& m, const ::Engine::Ray& ray);
    // Whether the layer (0 to 31) is in the mask; false for any other layer.
    static bool Contains(::Engine::LayerMask mask, int layer);
    // The time of the curve's first / last key; 0 without keys.
    static float GetBeginTime(const ::Engine::AnimationCurve& curve);
    static float GetEndTime(const ::Engine::AnimationCurve& curve);

private:
    // Logs the error of a query on a scene that is not loaded, with the current stack trace.
    static void LogSceneNotLoaded(std::string_view operation);
};

} // namespace Tolvex::Common::Utils
