#pragma once

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace ORVANE::GameUI::Global {

// The persistent UI every screen shares, the template "Templates/[ Global UI ]": the scene changer with its three
// covers (loading picture and tip, level card, colour), the popup, the UI sound source and the touch effects, with a
// persistent event system for them. The first scene's persistent root builds it once; tests build it the same way.
class GlobalUI {
public:
    static constexpr const char* kTemplatePath = "Templates/[ Global UI ]";

    // Registers the template under its path.
    static void RegisterTemplate();
    // Builds the tree under `parent` and returns its root, "[ Global UI ]".
    static Engine::GameObject* Build(Engine::Transform* parent);
};

} // namespace ORVANE::GameUI::Global
