#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Components {

// Shows a chosen set of the player's facts: account name, avatar, mirror rank and its change, mirror level and its
// progress, and the character level (placeholders). Filled at creation; the result screen refreshes the rank after
// a new record, and the delta shows the change since the rank shown before.
class PlayerBar : public Engine::Behaviour {
public:
    enum class ComponentState : int {
        None = 0,
        PlayerName = 1,
        Avatar = 2,
        MirrorRank = 4,
        MirrorRankDelta = 8,
        MirrorLevelText = 16,
        MirrorLevelSlider = 32,
        CharacterLevelText = 64,
        CharacterLevelSlider = 128,
    };
    friend constexpr ComponentState operator|(ComponentState a, ComponentState b) {
        return static_cast<ComponentState>(static_cast<int>(a) | static_cast<int>(b));
    }
    friend constexpr bool operator&(ComponentState a, ComponentState b) {
        return (static_cast<int>(a) & static_cast<int>(b)) != 0;
    }

    ComponentState state = ComponentState::None;
    Engine::Ref<Engine::UI::Text> playerName;
    Engine::Ref<Engine::UI::Image> avatar;
    Engine::Ref<Engine::UI::Text> mirrorRank;
    Engine::Ref<Engine::UI::Text> mirrorRankDelta;
    Engine::Ref<Engine::UI::Text> mirrorLevelText;
    Engine::Ref<Engine::UI::Image> mirrorLevelSlider;
    Engine::Ref<Engine::UI::Text> characterLevelText;
    Engine::Ref<Engine::UI::Image> characterLevelSlider;

    // Re-reads the mirror rank and shows it with its change since the rank shown before.
    void RefreshMirrorRank();
    // The value truncated toward zero to two decimals, in single precision: (int)(input * 100) / 100.
    static float Floor2Points(float input);

protected:
    void Awake() override;

private:
    bool Shows(ComponentState part) const { return state & part; }
    // The progress towards the next mirror level, 0 to 1.
    static float MirrorLevelProgress();

    float _lastMirrorRank = -1.0f;
};

} // namespace ORVANE::GameUI::Global::Components
