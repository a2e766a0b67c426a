/*
 * Builds and drives a single hourglass overlay, held in a shared state that the static methods
 * look up on each call. Launch instantiates the template if needed and resets the look; the upload
 * states then go through TweenTo, which replaces whatever tween or pending disposal was running.
 * Update turns the glass and spreads its colour to the two bulbs. OnDestroy clears the shared
 * reference, so the state methods do nothing until the next Launch.
 */
#include "online/tools/SyncGameSavePanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/Waits.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UITheme.h"
#include "services/utils/EngineHelper.h"
#include "services/utils/TweenHelper.h"

namespace ORVANE::Network::Tools {
namespace {

constexpr float kDuration = 0.5f;
// Above the screens and their popups, below the language chooser.
constexpr int kSortingOrder = 29000;

struct PanelState {
    // Set by Launch and cleared by OnDestroy; IsRunning is just a test of this reference.
    Engine::Ref<SyncGameSavePanel> instance;
    bool registered = false;
};

PanelState& State() {
    static PanelState& state = Engine::StaticReset::MakeState<PanelState>("ORVANE::Network::Tools::SyncGameSavePanel");
    return state;
}

// A small hourglass in the bottom right corner: a mask that opens upwards over a turning glass of two bulbs.
Engine::GameObject* BuildOverlay(Engine::Transform* parent) {
    using Engine::UI::UINode;
    const Engine::UI::UITheme& theme = Engine::UI::UITheme::Default();
    const float size = theme.touchTarget;
    // The builder's callbacks fill these locals by reference, so they are read only after Build.
    Engine::RectTransform* scalar = nullptr;
    Engine::RectTransform* rotation = nullptr;
    Engine::UI::Image *glass = nullptr, *top = nullptr, *bottom = nullptr;
    // The mask is anchored and pivoted at the bottom right, so its height grows upwards, while the
    // glass is placed from the mask's bottom edge and stays put as it opens. With a size of 96 the
    // glass is 12 by 72, and the top bulb is 48 by 24 with its lower edge 12 above the centre, so
    // it spans 12 to 36; the bottom bulb mirrors it.
    UINode canvas =
        UINode::Canvas("[ Sync Game Save ]", kSortingOrder)
            .Add(UINode::Mask("Scalar")
                     .Anchors({1, 0})
                     .Pivot({1, 0})
                     .Position({-theme.margin, theme.margin})
                     .Size({size, 0})
                     .Configure([&](Engine::GameObject* o) { scalar = o->GetComponent<Engine::RectTransform>(); })
                     .Add(UINode::Empty("Rotation")
                              .Anchors({0.5f, 0})
                              .Pivot({0.5f, 0.5f})
                              .Position({0, size / 2})
                              .Size({size, size})
                              .Configure(
                                  [&](Engine::GameObject* o) { rotation = o->GetComponent<Engine::RectTransform>(); })
                              .Add(UINode::Image("Hourglass")
                                       .Anchors({0.5f, 0.5f})
                                       .Size({size / 8, size * 0.75f})
                                       .Bind(&glass),
                                   UINode::Image("HourglassT")
                                       .Anchors({0.5f, 0.5f})
                                       .Pivot({0.5f, 0})
                                       .Size({size / 2, size / 4})
                                       .Position({0, size / 8})
                                       .Bind(&top),
                                   UINode::Image("HourglassB")
                                       .Anchors({0.5f, 0.5f})
                                       .Pivot({0.5f, 1})
                                       .Size({size / 2, size / 4})
                                       .Position({0, -size / 8})
                                       .Bind(&bottom))));
    Engine::GameObject* root = canvas.Build(parent);
    auto* panel = root->AddComponent<SyncGameSavePanel>();
    panel->scalar = scalar;
    panel->rotation = rotation;
    panel->hourglass = glass;
    panel->hourglassT = top;
    panel->hourglassB = bottom;
    panel->rollingSpeed = 90;
    // Open, the mask is exactly as large as the square that holds the glass.
    panel->maskScale = {size, size};
    panel->defaultColor = theme.cyan;
    panel->succeedColor = theme.green;
    panel->failedColor = theme.red;
    return root;
}

// Runs as a routine of the panel itself, which is why StopChanges can cancel it. When the delay
// ends, Dispose looks up the live instance again.
Engine::Routine DisposeAfter(float delay) {
    co_await Engine::WaitForSeconds(delay);
    SyncGameSavePanel::Dispose();
}

} // namespace

void SyncGameSavePanel::RegisterTemplate() {
    Engine::Resources::RegisterTemplate(TemplatePath, Engine::Template(BuildOverlay));
    State().registered = true;
}

SyncGameSavePanel* SyncGameSavePanel::Instance() {
    return State().instance.get();
}

bool SyncGameSavePanel::IsRunning() {
    return Instance() != nullptr;
}

// Can be called again while an overlay is live: the same object is reused and only its look is
// reset.
void SyncGameSavePanel::Launch() {
    PanelState& state = State();
    if (!state.instance) {
        if (!state.registered) {
            RegisterTemplate();
        }
        Engine::GameObject* root = Engine::Instantiate(Engine::Resources::LoadTemplate(TemplatePath));
        state.instance = root->GetComponent<SyncGameSavePanel>();
    }
    SyncGameSavePanel* panel = state.instance.get();
    // The template's root may lack the component, in which case there is nothing to reset.
    if (panel == nullptr) {
        return;
    }
    // Must come before the resets below, or a running tween would overwrite them on a later frame
    // and an earlier DisposeDelay would still remove the overlay.
    panel->StopChanges();
    panel->gameObject()->SetActive(true);
    if (panel->scalar) {
        panel->scalar->SetSizeDelta({panel->maskScale.x, 0});
    }
    for (Engine::UI::Image* image : {panel->hourglass.get(), panel->hourglassT.get(), panel->hourglassB.get()}) {
        if (image) {
            // Keeps the default colour with alpha 0, so SetUploading only fades it in without a
            // shift of hue.
            image->SetColor(Utils::EngineHelper::SetAlpha(panel->defaultColor, 0));
        }
    }
}

void SyncGameSavePanel::SetUploading() {
    if (SyncGameSavePanel* panel = Instance()) {
        panel->TweenTo(panel->maskScale, panel->defaultColor);
    }
}

// Closes the mask while the colour turns, whereas SetUploadFailed keeps it open so that the failed
// colour stays visible.
void SyncGameSavePanel::SetUploaded() {
    if (SyncGameSavePanel* panel = Instance()) {
        panel->TweenTo({panel->maskScale.x, 0}, panel->succeedColor);
    }
}

void SyncGameSavePanel::SetUploadFailed() {
    if (SyncGameSavePanel* panel = Instance()) {
        panel->TweenTo(panel->maskScale, panel->failedColor);
    }
}

// Leaves the shared reference alone; OnDestroy clears it.
void SyncGameSavePanel::Dispose() {
    if (SyncGameSavePanel* panel = Instance()) {
        Engine::Destroy(panel->gameObject());
    }
}

// Call this after the state change it should follow: SetUploading, SetUploaded and SetUploadFailed
// stop all routines, this one included. Calling it twice leaves both waits running, and the one
// that ends first disposes the overlay.
void SyncGameSavePanel::DisposeDelay(float delay) {
    if (SyncGameSavePanel* panel = Instance()) {
        panel->StartRoutine(DisposeAfter(delay));
    }
}

void SyncGameSavePanel::StopChanges() {
    StopAllRoutines();
    _tweenScale.Kill();
    _tweenColor.Kill();
}

// Starts from the current size and colour, so a change made halfway through another continues from
// there. Only the main glass is tweened; Update carries its colour to the bulbs.
void SyncGameSavePanel::TweenTo(const Engine::Vector2& size, const Engine::Color& color) {
    StopChanges();
    _tweenScale = Utils::TweenHelper::DoSize(scalar.get(), size, kDuration).SetEase(Engine::Ease::OutSine);
    _tweenColor = Utils::TweenHelper::DoColor(hourglass.get(), color, kDuration).SetEase(Engine::Ease::OutSine);
}

void SyncGameSavePanel::Update() {
    if (rotation) {
        // The remainder keeps the angle below a full turn: at 90 degrees a second, 359 plus a
        // frame of 0.02 s gives 360.8, which becomes 0.8. A whole turn takes four seconds.
        const float z =
            std::fmod(rotation->localEulerAngles().z + rollingSpeed * Engine::Time::smoothDeltaTime(), 360.0f);
        rotation->SetLocalEulerAngles({0, 0, z});
    }
    if (hourglass) {
        // Copying each frame keeps the bulbs in step with the colour tween, alpha included, with
        // no tweens of their own.
        for (Engine::UI::Image* image : {hourglassT.get(), hourglassB.get()}) {
            if (image) {
                image->SetColor(hourglass->color());
            }
        }
    }
}

void SyncGameSavePanel::OnDestroy() {
    // A panel that is not the current instance must not clear the reference to the one that is.
    if (State().instance.get() == this) {
        State().instance.Reset();
    }
}

} // namespace ORVANE::Network::Tools
