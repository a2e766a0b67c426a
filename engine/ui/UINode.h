#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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

// A declarative description of a piece of screen: what it is (a panel, a text, a button ...), where it sits in its
// parent, how it looks and what it holds. Build makes the game objects. Sizes are in reference units (1920 x 1080);
// looks default to UITheme. For example:
//
//     UINode::Canvas("Settings").Add(
//         UINode::Panel("Panel").Anchors({0.5f, 0.5f}).Size({960, 720}).Add(
//             UINode::Label("Title", "设置", theme.heading).Top(48, 72),
//             UINode::Button("Back", "Back").Position({-360, 280}).OnClick([] { ... }))).Build(nullptr);
//
// Children of a scroll list are its rows, stacked from the top; children of a popup go into its window.
class UINode {
public:
    enum class Kind { Empty, Canvas, Panel, Image, RawImage, Label, Button, Slider, Toggle, ScrollList, Popup, Input };

    // A screen-space canvas scaled for 1920 x 1080 (matching width and height halfway), pixel perfect, with an event
    // system made if the scene has none.
    static UINode Canvas(std::string name, int sortingOrder = 0);
    // An object with only a rectangle.
    static UINode Empty(std::string name);
    // A glass panel (sliced sprite).
    static UINode Panel(std::string name);
    // An image of a sprite; a plain rectangle of its colour without one.
    static UINode Image(std::string name, std::shared_ptr<Sprite> sprite = nullptr);
    static UINode RawImage(std::string name, std::shared_ptr<Object> texture);
    static UINode Label(std::string name, std::string text, int fontSize = 0);
    // A rounded button with a centred caption ("Text" child); 96 units high by default.
    static UINode Button(std::string name, std::string caption);
    // A horizontal slider: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
    static UINode Slider(std::string name, float minValue = 0.0f, float maxValue = 1.0f, float value = 0.0f);
    // The parts of an on/off switch: a button (the track) with a "Knob" image at its left end. Its behaviour comes
    // from the component the screen adds.
    static UINode Toggle(std::string name);
    // A vertical scroll view: "Viewport" (clipping) and "Content", which holds the rows.
    static UINode ScrollList(std::string name);
    // A full-screen popup group: a canvas group, a dimming "Blocker" that takes every pointer, and a centred
    // "Window" panel that holds the children.
    static UINode Popup(std::string name, Vector2 windowSize = {1200.0f, 720.0f});
    // A single-line text field: "Text" and "Placeholder".
    static UINode Input(std::string name, std::string placeholder = "");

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

    // Looks.
    UINode& Color(const Engine::Color& color);
    UINode& Sprite(std::shared_ptr<Engine::Sprite> sprite);
    UINode& Sliced(const Vector4& border);
    UINode& Text(std::string text);
    UINode& FontSize(int size);
    UINode& Style(FontStyle style);
    UINode& Align(TextAnchor alignment);
    // Best fit between two sizes.
    UINode& BestFit(int minSize, int maxSize);
    UINode& RaycastTarget(bool value);
    UINode& Interactable(bool value);
    UINode& Active(bool value);
    // Scroll lists: gap between rows and inset of the rows.
    UINode& Spacing(float spacing);
    UINode& Padding(float padding);
    // Scroll lists: clip with a Mask on the viewport's image instead of a RectMask2D.
    UINode& MaskWithGraphic();

    // Behaviour.
    UINode& OnClick(std::function<void()> action);
    UINode& OnValueChanged(std::function<void(float)> action);
    UINode& OnEndEdit(std::function<void(const std::string&)> action);

    UINode& Add(UINode child);
    template <class... Nodes> UINode& Add(UINode first, Nodes... rest) {
        Add(std::move(first));
        return Add(std::move(rest)...);
    }
    // Runs on the built object (before it is set inactive by Active(false)).
    UINode& Configure(std::function<void(GameObject*)> configure);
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

    Kind kind() const { return _kind; }
    const std::string& name() const { return _name; }

private:
    UINode(Kind kind, std::string name);
    Transform* BuildBody(GameObject* object) const;

    Kind _kind;
    std::string _name;
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _position;
    Vector2 _size{100.0f, 100.0f};
    std::optional<Engine::Color> _color;
    std::shared_ptr<Engine::Sprite> _sprite;
    std::shared_ptr<Object> _texture;
    std::optional<Vector4> _border;
    std::string _text;
    std::string _placeholder;
    int _fontSize = 0;
    FontStyle _style = FontStyle::Normal;
    std::optional<TextAnchor> _alignment;
    std::optional<std::pair<int, int>> _bestFit;
    std::optional<bool> _raycastTarget;
    bool _interactable = true;
    bool _active = true;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    int _sortingOrder = 0;
    float _spacing = 0.0f;
    float _padding = 0.0f;
    bool _maskWithGraphic = false;
    Vector2 _windowSize;
    std::function<void()> _onClick;
    std::function<void(float)> _onValueChanged;
    std::function<void(const std::string&)> _onEndEdit;
    std::vector<UINode> _children;
    std::vector<std::function<void(GameObject*)>> _configure;
};

} // namespace Engine::UI
