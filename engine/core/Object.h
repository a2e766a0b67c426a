#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Exceptions.h"

namespace Engine {

template <class T> class Ref;

namespace detail {
// Shared between an object and every Ref to it; outlives the object so a Ref can tell that it is gone.
struct LifeBlock {
    std::atomic<bool> alive{true};
};
} // namespace detail

// The base of every engine object: scene objects (GameObject, Component) and assets (TextAsset, Texture2D ...).
// Scene objects are owned by their scene or game object; assets by std::shared_ptr. Others refer to an object
// through Ref<T>, which reads as null once the object is destroyed.
class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    // A component's name is its game object's; renaming either renames both.
    virtual void SetName(std::string name) { _name = std::move(name); }
    int GetInstanceID() const { return _instanceId; }
    // False once the object was destroyed (Refs read null from then on).
    bool IsAlive() const { return _life->alive.load(std::memory_order_acquire); }

    // Runs the destroys whose time has come (Destroy with or without a delay); the frame loop calls it once per
    // frame after LateUpdate. `now` is the scaled game time.
    static void ProcessPendingDestroys(double now);
    // Forgets every pending destroy without running it (engine reset).
    static void ClearPendingDestroys();

protected:
    // Marks the object dead: every Ref reads null from now on. Called once by DestroyObject implementations.
    void MarkDestroyed() { _life->alive.store(false, std::memory_order_release); }
    // Destroys the object now. Assets only mark themselves dead; scene objects run their teardown and are freed by
    // their owner.
    virtual void DestroyObject() { MarkDestroyed(); }
    // Asked by Destroy before anything happens: true when the destroy waits for the end of the frame (scene objects
    // do), false to destroy now (assets without a delay).
    virtual bool OnDestroyRequested(float delaySeconds) { return delaySeconds > 0; }
    // Sets the name without the propagation SetName may do.
    void SetOwnName(std::string name) { _name = std::move(name); }

private:
    template <class T> friend class Ref;
    friend void Destroy(Object* object, float delaySeconds);
    friend void DestroyImmediate(Object* object);

    std::string _name;
    int _instanceId;
    std::shared_ptr<detail::LifeBlock> _life;
};

// Destroys an object. Game objects and components are destroyed at the end of the frame (after LateUpdate), or
// once `delaySeconds` of game time have passed; they stay usable until then. An asset without a delay is marked dead
// at once. Null and already destroyed objects are ignored.
void Destroy(Object* object, float delaySeconds = 0);
// Destroys an object now, scene objects included.
void DestroyImmediate(Object* object);

// A reference to an engine object that never dangles: it reads as null once the object is destroyed, while
// IsAssigned() still tells "was set" from "never set". Copying a Ref is safe on any thread; the object itself is
// read on the main thread only.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object != nullptr) {
            _life = static_cast<const Object*>(object)->_life;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const std::shared_ptr<U>& object) : Ref(static_cast<T*>(object.get())) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : _life(other._life), _ptr(other._ptr) {}

    // The object, or nullptr when never set or destroyed.
    T* get() const { return _ptr != nullptr && _life->alive.load(std::memory_order_acquire) ? _ptr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    // Was set to an object at some time, even if that object is destroyed now.
    bool IsAssigned() const { return _ptr != nullptr; }
    // Was set and the object is destroyed.
    bool IsDestroyed() const { return _ptr != nullptr && !_life->alive.load(std::memory_order_acquire); }
    void Reset() {
        _life.reset();
        _ptr = nullptr;
    }

    // The same object seen as another type (dynamic cast); null when it is not one.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }
    // Two Refs are equal when they name the same live object; destroyed and unset Refs equal each other and null.
    template <class U> bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(ToObject(get())) == static_cast<const void*>(Ref<U>::ToObject(other.get()));
    }

private:
    template <class U> friend class Ref;

    static const Object* ToObject(const T* object) { return object; }
    T* Checked() const {
        T* object = get();
        if (object == nullptr) {
            throw NullReferenceException(IsAssigned()
                                             ? "The object has been destroyed but you are still trying to access it."
                                             : "Object reference not set to an instance of an object.");
        }
        return object;
    }

    std::shared_ptr<detail::LifeBlock> _life;
    T* _ptr = nullptr;
};

} // namespace Engine
