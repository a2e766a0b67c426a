#pragma once

#include <string>
#include <vector>

namespace Engine {

class GameObject;
namespace detail {
struct SceneData;
}

// A handle to a loaded (or once loaded) scene. A default-made Scene is invalid. Two handles are equal when they name
// the same scene. Objects marked DontDestroyOnLoad live in a scene named "DontDestroyOnLoad".
class Scene {
public:
    Scene() = default;
    bool IsValid() const;
    int handle() const { return _handle; }
    // The name it was registered under; empty for an invalid handle.
    const std::string& name() const;
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& other) const = default;

private:
    friend class SceneManager;
    friend class GameObject;
    explicit Scene(int handle) : _handle(handle) {}
    detail::SceneData* data() const;

    int _handle = 0;
};

} // namespace Engine
