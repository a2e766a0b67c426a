#pragma once

#include <string>
#include <typeinfo>
#include <unordered_map>

#include "common/utils/EngineUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/Scene.h"

namespace Tolvex::Common::Engine {

// A base for behaviours of which each scene has at most one; a registry maps each scene to its instance:
//     class StageLight : public SinglePerSceneBehaviour<StageLight> { ... };   StageLight::GetInstance(scene).
// The first instance of a scene registers itself when it wakes (execution order -800, so before behaviours of the
// default order); further instances of that scene stay unregistered, and destroying one of them leaves the registered
// instance alone. A derived type that overrides Awake or OnDestroy must call the base's. Main thread only.
template <class TDerive> class SinglePerSceneBehaviour : public ::Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -800;

    // The registered instance of the scene; without one, the scene is searched (active objects only) and what is
    // found is registered. nullptr when the scene has none.
    static TDerive* GetInstance(const ::Engine::Scene& scene) {
        auto& instances = Instances();
        if (auto it = instances.find(scene.handle()); it != instances.end()) {
            if (TDerive* registered = it->second.ref.get()) {
                return registered;
            }
        }
        TDerive* found = Utils::EngineUtil::GetComponentInScene<TDerive>(scene);
        if (found != nullptr && found->IsAlive()) {
            AddInstance(found);
        }
        return found;
    }

protected:
    SinglePerSceneBehaviour() = default;

    void Awake() override { AddInstance(static_cast<TDerive*>(this)); }
    void OnDestroy() override { RemoveInstance(static_cast<TDerive*>(this)); }

private:
    struct Entry {
        ::Engine::Ref<TDerive> ref;
        // Identity only, never dereferenced: the Ref reads null once the object is being destroyed.
        const TDerive* object = nullptr;
    };

    static std::unordered_map<int, Entry>& Instances() {
        static std::unordered_map<int, Entry>& instances =
            ::Engine::StaticReset::MakeState<std::unordered_map<int, Entry>>(
                std::string("Tolvex::Common::Engine::SinglePerSceneBehaviour<") + typeid(TDerive).name() + ">",
                [](auto& map) { map.clear(); });
        return instances;
    }

    // Registers the instance for its scene unless the scene already has a live registered instance.
    static void AddInstance(TDerive* instance) {
        auto& entry = Instances()[instance->gameObject()->scene().handle()];
        if (entry.ref.get() == nullptr) {
            entry = Entry{::Engine::Ref<TDerive>(instance), instance};
        }
    }

    // Unregisters the instance, only where its scene's entry names it.
    static void RemoveInstance(const TDerive* instance) {
        auto& instances = Instances();
        auto it = instances.find(instance->gameObject()->scene().handle());
        if (it != instances.end() && it->second.object == instance) {
            instances.erase(it);
        }
    }
};

} // namespace Tolvex::Common::Engine
