#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/UINode.h"

namespace Engine::UI::Testing {

// A headless scene holding one canvas built from a UINode tree, with a UI driver.
class UITest : public Engine::Testing::EngineFixture {
protected:
    // Builds `canvas` as the scene "UITest" and runs its first frame.
    void Show(UINode canvas) {
        LoadScene("UITest", [canvas = std::move(canvas)] { canvas.Build(nullptr); });
    }
    GameObject* Find(const std::string& path) { return Engine::Testing::UIDriver::Find(path); }
    template <class T> T* Get(const std::string& path) {
        GameObject* object = Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    Engine::Testing::UIDriver ui{host};
};

} // namespace Engine::UI::Testing
