#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/UITheme.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Engine::UI {

class Button;

// The options of each kind of node. Every default comes from UITheme::Default(); write only what differs, with
// designated initialisers in the order declared here: UINode::Button("Ok", {.caption = "OK", .onClick = ...}).

struct ImageOptions {
    // None: a plain rectangle of the node's colour.
    std::shared_ptr<Engine::Sprite> sprite{};
    // Draws the sprite nine-sliced at this border (ignored without a sprite).
    std::optional<Vector4> border{};
    bool raycastTarget = false;
};

struct RawImageOptions {
    // A Texture2D or a RenderTexture.
    std::shared_ptr<Object> texture{};
    bool raycastTarget = false;
};

struct BestFit {
    int minSize = 0;
    int maxSize = 0;
};

struct LabelOptions {
    std::string text{};
    int fontSize = UITheme::Default().body;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleLeft;
    // Shrinks the text between the two sizes until it fits.
    std::optional<BestFit> bestFit{};
    // Single lines keep the font's own spacing; paragraphs take UITheme::lineHeight.
    float lineSpacing = 1.0f;
    bool raycastTarget = false;
};

struct ButtonOptions {
    std::string caption{};
    std::function<void()> onClick{};
    // Adds the button component, for a button of the game's own (a subclass of Button); none: a Button.
    std::function<Engine::UI::Button*(GameObject*)> component{};
    int fontSize = UITheme::Default().body;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool interactable = true;
};

struct ToggleOptions {
    std::function<void()> onClick{};
    bool interactable = true;
};

struct SliderOptions {
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    std::function<void(float)> onValueChanged{};
    bool interactable = true;
};

struct InputOptions {
    std::string placeholder{};
    std::string text{};
    std::function<void(const std::string&)> onEndEdit{};
    int fontSize = UITheme::Default().body;
    bool interactable = true;
};

struct MaskOptions {
    // Clips with a Mask on an image that is not drawn itself (the stencil), instead of a RectMask2D.
    bool withGraphic = false;
    // The shape a graphic mask clips to; none: its rectangle.
    std::shared_ptr<Engine::Sprite> sprite{};
};

struct ScrollListOptions {
    // Gap between rows and inset of the rows.
    float spacing = UITheme::Default().padding;
    float padding = UITheme::Default().padding;
    // Clips the viewport with a graphic mask instead of a RectMask2D.
    bool maskWithGraphic = false;
    float scrollSensitivity = UITheme::Default().scrollSensitivity;
};

struct PopupOptions {
    Vector2 windowSize = UITheme::Default().popupWindowSize;
    bool interactable = true;
};

// A declarative description of a piece of screen: where it sits in its parent (anchors, pivot, position, size), its
// colour, what it holds, and what kind of widget it is. Each kind has one builder below with its own options; Build
// makes the game objects. Sizes are in reference units (1920 x 1080) and default to UITheme. For example:
//
//     const UITheme& theme = UITheme::Default();
//     UINode::Canvas("Settings")
//         .Add(UINode::Panel("Panel").Size({960, 720}).Add(
//             UINode::Label("Title", "设置", theme.heading).Top(72, theme.margin),
//             UINode::Button("Back", {.caption = "Back", .onClick = [] { ... }}).Position({-360, 280})))
//         .Build(nullptr);
//
// Children of a scroll list are its rows, stacked from the top; children of a popup go into its window. Configure
// and Attach run on the built object, for what no builder knows (components of the game, such as a text's language
// key): UINode::Label("Title", "").Attach<LanguageText>([](LanguageText* text) { ... }).
class UINode {
    // The short forms of the builders take a text or a picture itself; being templates, they never compete with the
    // options forms for a braced list.
    template <class T, class To> static constexpr bool Converts = std::is_convertible_v<T, To>;

public:
    // Makes the parts and components of a kind on `object`, whose rectangle is placed already; `color` is the node's
    // Color() if it has one. Returns where the children go.
    using Body = std::function<Transform*(GameObject* object, const std::optional<Engine::Color>& color)>;

    // A screen-space canvas scaled from the theme's reference resolution, pixel perfect, with an event system made if
    // the scene has none.
    static UINode Canvas(std::string name, int sortingOrder = 0);
    // An object with only a rectangle.
    static UINode Empty(std::string name);
    // A glass panel (sliced sprite) that takes pointers.
    static UINode Panel(std::string name);
    // An image of a sprite; a plain rectangle of its colour without one.
    static UINode Image(std::string name, ImageOptions options = {});
    template <class S>
    requires Converts<S, std::shared_ptr<Engine::Sprite>>
    static UINode Image(std::string name, S&& sprite) {
        return Image(std::move(name), ImageOptions{.sprite = std::forward<S>(sprite)});
    }
    static UINode RawImage(std::string name, RawImageOptions options);
    template <class T>
    requires Converts<T, std::shared_ptr<Object>>
    static UINode RawImage(std::string name, T&& texture) {
        return RawImage(std::move(name), RawImageOptions{.texture = std::forward<T>(texture)});
    }
    // A line of text in the theme's text colour.
    static UINode Label(std::string name, LabelOptions options);
    template <class S>
    requires Converts<S, std::string>
    static UINode Label(std::string name, S&& text, int fontSize = UITheme::Default().body) {
        return Label(std::move(name), LabelOptions{.text = std::forward<S>(text), .fontSize = fontSize});
    }
    // A rounded button, a touch target high, with a centred caption ("Text" child).
    static UINode Button(std::string name, ButtonOptions options);
    template <class S>
    requires Converts<S, std::string>
    static UINode Button(std::string name, S&& caption) {
        return Button(std::move(name), ButtonOptions{.caption = std::forward<S>(caption)});
    }
    // The parts of an on/off switch: a button (the track) with a "Knob" image at its left end. Its behaviour comes
    // from the component the screen adds.
    static UINode Toggle(std::string name, ToggleOptions options = {});
    // A horizontal slider: "Background", "Fill Area/Fill", "Handle Slide Area/Handle". Its colour is the fill's.
    static UINode Slider(std::string name, SliderOptions options = {});
    // A single-line text field: "Placeholder" and "Text".
    static UINode Input(std::string name, InputOptions options = {});
    template <class S>
    requires Converts<S, std::string>
    static UINode Input(std::string name, S&& placeholder) {
        return Input(std::move(name), InputOptions{.placeholder = std::forward<S>(placeholder)});
    }
    // An area that cuts its children off at its edges (or at its sprite's shape).
    static UINode Mask(std::string name, MaskOptions options = {});
    // A vertical scroll view on a glass panel: "Viewport" (a mask) and "Content", which holds the rows.
    static UINode ScrollList(std::string name, ScrollListOptions options = {});
    // A full-screen popup group: a canvas group, a dimming "Blocker" (the node's colour) that takes every pointer,
    // and a centred "Window" panel that holds the children.
    static UINode Popup(std::string name, PopupOptions options = {});

    // A node of a kind of one's own.
    UINode(std::string name, Body body, Vector2 size = UITheme::Default().nodeSize);

    // Placement in the parent.
    UINode& Anchors(Vector2 anchor) { return Anchors(anchor, anchor); }
    UINode& Anchors(Vector2 min, Vector2 max);
    UINode& Pivot(Vector2 pivot);
    UINode& Position(Vector2 anchoredPosition);
    UINode& Size(Vector2 sizeDelta);
    // Fills the parent, inset by the given offsets.
    UINode& Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // A full-width strip at the top of the parent, `height` high, `fromTop` below the top edge.
    UINode& Top(float height, float fromTop = 0.0f);

    // The colour of the kind's main graphic (an image, a text, a slider's fill, a popup's cover).
    UINode& Color(const Engine::Color& color);
    UINode& Active(bool value);

    UINode& Add(UINode child);
    template <class... Nodes> UINode& Add(UINode first, Nodes... rest) {
        Add(std::move(first));
        return Add(std::move(rest)...);
    }
    // Runs on the built object, after its children are built and before Active(false) sets it inactive; several
    // run in the order given.
    UINode& Configure(std::function<void(GameObject*)> configure);
    // Adds a component of type T to the built object and runs `setup` on it.
    template <class T> UINode& Attach(std::function<void(T*)> setup = {}) {
        return Configure([setup = std::move(setup)](GameObject* object) {
            T* component = object->AddComponent<T>();
            if (setup) {
                setup(component);
            }
        });
    }
    // Stores the built object's component of type T (or the object itself for GameObject) in *out.
    template <class T> UINode& Bind(T** out) {
        return Configure([out](GameObject* object) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *out = object;
            } else {
                *out = object->GetComponent<T>();
            }
        });
    }

    // Builds the objects under `parent` (nullptr: a scene root) and returns the root.
    GameObject* Build(Transform* parent) const;

    const std::string& name() const { return _name; }
    Vector2 size() const { return _size; }

private:
    // Builds the children under `holder`, placing them as the kind wants.
    using Arrange = std::function<void(Transform* holder, const std::vector<UINode>& children)>;

    std::string _name;
    Body _body;
    Arrange _arrange;
    // A canvas is a root of its own: its scaler sizes its rectangle.
    bool _canvas = false;
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _position;
    Vector2 _size;
    std::optional<Engine::Color> _color;
    bool _active = true;
    std::vector<UINode> _children;
    std::vector<std::function<void(GameObject*)>> _configure;
};

} // namespace Engine::UI
