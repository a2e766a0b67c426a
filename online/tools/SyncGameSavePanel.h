#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace Engine {
class RectTransform;
}
namespace Engine::UI {
class Image;
}

namespace ORVANE::Network::Tools {

// The hourglass overlay that shows an upload or a gift request running: it opens, turns to its done or failed look
// and goes. One at a time (Instance); it belongs to the scene it was launched in. Every state change tweens over
// 0.5 s with out-sine and does nothing while no overlay is live. Main thread.
class SyncGameSavePanel : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Templates/[ Sync Game Save ]";

    // Set on the template.
    Engine::Ref<Engine::RectTransform> rotation; // spun about z every frame
    Engine::Ref<Engine::RectTransform> scalar;   // its size is the visible mask: height 0 closed, maskScale open
    Engine::Ref<Engine::UI::Image> hourglass;    // its colour shows the state
    Engine::Ref<Engine::UI::Image> hourglassT;
    Engine::Ref<Engine::UI::Image> hourglassB;
    float rollingSpeed = 90;
    Engine::Vector2 maskScale{96, 96};
    Engine::Color defaultColor;
    Engine::Color succeedColor;
    Engine::Color failedColor;

    // Registers the overlay's template (done by the first scene; Launch does it when nobody did).
    static void RegisterTemplate();
    // The live overlay, if any.
    static SyncGameSavePanel* Instance();
    static bool IsRunning();
    // Makes the overlay (when none is live) and returns it to its launched look: mask closed, transparent, a
    // pending disposal cancelled.
    static void Launch();
    static void SetUploading();
    static void SetUploaded();
    static void SetUploadFailed();
    static void Dispose();
    // Disposes the overlay after `delay` seconds of game time.
    static void DisposeDelay(float delay);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void StopChanges();
    void TweenTo(const Engine::Vector2& size, const Engine::Color& color);

    Engine::Tween _tweenScale;
    Engine::Tween _tweenColor;
};

} // namespace ORVANE::Network::Tools
