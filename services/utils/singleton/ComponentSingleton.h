#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "services/global/SceneDatabase.h"
#include "services/global/SceneName.h"

namespace ORVANE::Utils::Singleton {

// The base of every manager component: one live instance per manager type T (the concrete class).
//     class LevelManager : public ComponentSingleton<LevelManager> { void OnAwake() override; ... };
//
// When the component is set up (Awake), it becomes the instance unless a live one exists; otherwise it removes
// itself (the component only, at the end of the frame). In both cases OnAwake runs next, so a subclass that must run
// its set-up once per process checks `Instance() == this` there. An instance destroyed with its scene reads as absent,
// so the next scene's manager of the type takes over. Subclasses put their set-up in OnAwake and never in Awake.
//
// Each T also carries SceneToGo, the scene to open when its screen is left (Home until set). Main thread only.
template <class T> class ComponentSingleton : public Engine::Behaviour {
public:
    // The live instance, or nullptr.
    static T* Instance() { return SingletonState().instance.get(); }
    static const Global::SceneName& SceneToGo() { return SingletonState().sceneToGo; }
    static void SetSceneToDo(Global::SceneName sceneName) { SingletonState().sceneToGo = std::move(sceneName); }

protected:
    ComponentSingleton() = default;

    // Set-up of the manager; runs once per component, duplicates included.
    virtual void OnAwake() {}

    void Awake() final {
        SingletonStatics& state = SingletonState();
        if (!state.instance) {
            state.instance = Engine::Ref<T>(static_cast<T*>(this));
        } else {
            Engine::Destroy(this);
        }
        OnAwake();
    }

private:
    struct SingletonStatics {
        Engine::Ref<T> instance;
        Global::SceneName sceneToGo = Global::SceneDatabase::Home;
    };

    static SingletonStatics& SingletonState() {
        static SingletonStatics& state = Engine::StaticReset::MakeState<SingletonStatics>(
            std::string("ORVANE::Utils::Singleton::ComponentSingleton<") + typeid(T).name() + ">");
        return state;
    }
};

} // namespace ORVANE::Utils::Singleton
