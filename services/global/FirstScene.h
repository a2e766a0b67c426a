#pragma once

namespace Engine {
class GameObject;
}

namespace ORVANE::Global {

// The scene the game opens with, "0SplashScene": a camera and the persistent root that keeps the app-wide managers
// for the whole process. The root is built only while none is alive, so loading the scene again adds no second
// root and runs no second start-up.
class FirstScene {
public:
    // Registers the scene's builder and the templates its screens open; the app calls it before it loads its first
    // scene.
    static void Register();
    // Builds the persistent root: EmptyBehaviourSingleton on the root object, with GameManager and a ShaderWarmup of
    // every shader under "Shaders" below it. The app-wide managers of later screens join here. Returns the root.
    static Engine::GameObject* BuildPersistentRoot();
};

} // namespace ORVANE::Global
