/*
 * Turns a tree of UINode descriptions into game objects with their UI components. A factory stores
 * a body, a function that adds the components of its kind, and the chained setters record the
 * rectangle, colour, children and callbacks without creating an object. Build then makes the
 * object, applies the rectangle, runs the body and builds the children inside the transform the
 * body returns, which may lie deeper than the object itself. Configure callbacks run after that,
 * and an inactive node is switched off last. Sizes, default colours and sprites come from the
 * shared UITheme.
 */
#include "engine/ui/UINode.h"

#include "engine/core/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine::UI {
namespace {

namespace ui = ::Engine::UI;
using OptionalColor = std::optional<Engine::Color>;

const UITheme& Theme() {
    return UITheme::Default();
}

RectTransform* Child(Transform* parent, const std::string& name) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// The rectangle's size with the parts of a kind made inside it.
Vector2 SizeOf(GameObject* object) {
    // sizeDelta is the real size only where the anchors coincide; between stretched anchors it is
    // the difference from the parent's size.
    return dynamic_cast<RectTransform*>(object->transform())->sizeDelta();
}

void StretchRect(RectTransform* rect, float left = 0, float bottom = 0, float right = 0, float top = 0) {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    // All four insets count inwards, so the right and top ones are negated: an inset of 16 on the
    // right becomes an offset of -16.
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
}

// A full-width strip across the middle of the parent, `height` high.
void MiddleStrip(RectTransform* rect, float height) {
    rect->SetAnchorMin({0.0f, 0.5f});
    rect->SetAnchorMax({1.0f, 0.5f});
    rect->SetSizeDelta({0.0f, height});
}

ui::Image* AddImage(GameObject* object, std::shared_ptr<Sprite> sprite, const std::optional<Vector4>& border,
                    const Engine::Color& color) {
    auto* image = object->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    // Slicing needs both a sprite and a border. Without either, the image keeps its default type
    // and a given border is ignored.
    if (sprite != nullptr && border) {
        image->SetType(ui::Image::Type::Sliced);
        image->SetBorder(*border);
    }
    image->SetColor(color);
    return image;
}

ui::Image* AddRounded(GameObject* object, const Engine::Color& color) {
    return AddImage(object, UITheme::RoundedSprite(), UITheme::border(), color);
}

ui::Image* AddGlass(GameObject* object, const OptionalColor& color) {
    return AddImage(object, UITheme::GlassSprite(), UITheme::border(), color.value_or(Engine::Color::white()));
}

// A pill as high as `height`: the circle sliced at its middle, its radius scaled to half the height.
ui::Image* AddPill(GameObject* object, float height, const Engine::Color& color) {
    // The sprite has to be loaded, as its width is read here, and the height must not be zero, as
    // it divides below. With a circle 64 wide and a height of 16, the radius is 32 and the
    // multiplier 32 / 8 = 4, which brings the 32-pixel border down to 8, half the height.
    std::shared_ptr<Sprite> circle = UITheme::CircleSprite();
    float radius = circle->rect().width / 2.0f;
    auto* image = AddImage(object, circle, Vector4(radius, radius, radius, radius), color);
    image->SetPixelsPerUnitMultiplier(radius / (height / 2.0f));
    // A pill is decoration: the finger goes to the graphic of the control behind it.
    image->SetRaycastTarget(false);
    return image;
}

ui::Text* AddText(GameObject* object, const LabelOptions& options, const Engine::Color& color) {
    auto* label = object->AddComponent<ui::Text>();
    label->SetText(options.text);
    label->SetFontSize(options.fontSize);
    label->SetColor(color);
    label->SetAlignment(options.alignment);
    label->SetRaycastTarget(options.raycastTarget);
    label->SetFontStyle(options.style);
    label->SetLineSpacing(options.lineSpacing);
    // Without best fit the text keeps fontSize; the minimum and maximum are set only together with
    // it.
    if (options.bestFit) {
        label->SetResizeTextForBestFit(true);
        label->SetResizeTextMinSize(options.bestFit->minSize);
        label->SetResizeTextMaxSize(options.bestFit->maxSize);
    }
    return label;
}

// A text filling `parent`, inset at its sides.
ui::Text* AddInsetText(Transform* parent, const std::string& name, float inset, const LabelOptions& options,
                       const Engine::Color& color) {
    RectTransform* rect = Child(parent, name);
    StretchRect(rect, inset, 0.0f, inset, 0.0f);
    return AddText(rect->gameObject(), options, color);
}

void EnsureEventSystem() {
    // Made only when no event system is current, so a scene that has one keeps it. The new object
    // gets no parent and so stays outside the canvas being built.
    if (EventSystem::current() == nullptr) {
        GameObject* object = GameObject::Create("EventSystem");
        object->AddComponent<EventSystem>();
    }
}

// The builders of each kind.

Transform* BuildCanvas(GameObject* object, int sortingOrder) {
    auto* canvas = object->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetPixelPerfect(true);
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(Theme().referenceResolution);
    scaler->SetMatchWidthOrHeight(Theme().matchWidthOrHeight);
    // Runs after the theme's resolution and match are set and, as the body comes before the
    // children in Build, before any child of the canvas exists.
    scaler->Handle();
    return object->transform();
}

Transform* BuildImage(GameObject* object, const ImageOptions& options, const OptionalColor& color) {
    auto* image = AddImage(object, options.sprite, options.border, color.value_or(Engine::Color::white()));
    image->SetRaycastTarget(options.raycastTarget);
    return object->transform();
}

Transform* BuildRawImage(GameObject* object, const RawImageOptions& options, const OptionalColor& color) {
    auto* raw = object->AddComponent<ui::RawImage>();
    raw->SetTexture(options.texture);
    raw->SetColor(color.value_or(Engine::Color::white()));
    raw->SetRaycastTarget(options.raycastTarget);
    return object->transform();
}

Transform* BuildLabel(GameObject* object, const LabelOptions& options, const OptionalColor& color) {
    AddText(object, options, color.value_or(Theme().text));
    return object->transform();
}

Transform* BuildButton(GameObject* object, const ButtonOptions& options, const OptionalColor& color) {
    auto* image = AddRounded(object, color.value_or(Theme().raised));
    // A caller can supply its own kind of button. The function has to add it to this object and
    // return it, not null, because the lines below set it up like a plain one.
    ui::Button* button = options.component ? options.component(object) : object->AddComponent<ui::Button>();
    button->SetTargetGraphic(image);
    button->SetInteractable(options.interactable);
    if (options.onClick) {
        button->onClick().AddListener(options.onClick);
    }
    AddInsetText(
        object->transform(), "Text", Theme().captionPadding,
        {.text = options.caption, .fontSize = options.fontSize, .style = options.style, .alignment = options.alignment},
        Theme().text);
    return object->transform();
}

// Builds a button that looks like a switch. It holds no on/off value: the knob is placed at the
// left end and a click just calls onClick.
Transform* BuildToggle(GameObject* object, const ToggleOptions& options, const OptionalColor& color) {
    const UITheme& theme = Theme();
    auto* track = AddRounded(object, color.value_or(theme.raised));
    auto* button = object->AddComponent<ui::Button>();
    button->SetTargetGraphic(track);
    // With no transition the button leaves the track's colour alone when it is pressed or
    // disabled.
    button->SetTransition(Selectable::Transition::None);
    button->SetInteractable(options.interactable);
    if (options.onClick) {
        button->onClick().AddListener(options.onClick);
    }
    RectTransform* knob = Child(object->transform(), "Knob");
    // The height comes from sizeDelta, so Build has to set the rectangle before it runs the body,
    // and the toggle needs a fixed height. For a height of 60 and an inset of 6 the knob is 48
    // wide and sits at x = 6 + 24 = 30, leaving the same gap of 6 on the left, above and below.
    float knobSize = SizeOf(object).y - 2.0f * theme.knobInset;
    knob->SetAnchorMin({0.0f, 0.5f});
    knob->SetAnchorMax({0.0f, 0.5f});
    knob->SetSizeDelta({knobSize, knobSize});
    knob->SetAnchoredPosition({theme.knobInset + knobSize / 2.0f, 0.0f});
    auto* knobImage = knob->gameObject()->AddComponent<ui::Image>();
    knobImage->SetSprite(UITheme::CircleSprite());
    knobImage->SetColor(theme.secondaryText);
    knobImage->SetRaycastTarget(false);
    return object->transform();
}

// Builds the parts from back to front (track, fill, handle) and adds the Slider component last,
// when the rectangles it refers to exist. The node's colour goes to the fill; the track and the
// handle keep the theme's.
Transform* BuildSlider(GameObject* object, const SliderOptions& options, const OptionalColor& color) {
    const UITheme& theme = Theme();
    // The whole rectangle takes the finger; the track is drawn thin in the middle.
    auto* area = object->AddComponent<ui::Image>();
    area->SetColor(Engine::Color::clear());
    RectTransform* background = Child(object->transform(), "Background");
    MiddleStrip(background, theme.trackHeight);
    AddPill(background->gameObject(), theme.trackHeight, theme.panel);

    RectTransform* fillArea = Child(object->transform(), "Fill Area");
    MiddleStrip(fillArea, theme.trackHeight);
    RectTransform* fill = Child(fillArea, "Fill");
    // No size beyond the anchors, so the fill is exactly as wide as the span between them.
    fill->SetSizeDelta({0.0f, 0.0f});
    AddPill(fill->gameObject(), theme.trackHeight, color.value_or(theme.cyan));

    // The handle's centre reaches both ends of the track.
    RectTransform* handleArea = Child(object->transform(), "Handle Slide Area");
    // The slide area is inset by half a handle on each side: with a handle of 40 in a slider 400
    // wide it runs from 20 to 380, so a handle centred at either end of it stays inside the
    // slider's rectangle.
    StretchRect(handleArea, theme.handleSize / 2.0f, 0.0f, theme.handleSize / 2.0f, 0.0f);
    RectTransform* handle = Child(handleArea, "Handle");
    handle->SetSizeDelta({theme.handleSize, 0.0f});
    auto* handleImage = handle->gameObject()->AddComponent<ui::Image>();
    handleImage->SetSprite(UITheme::CircleSprite());
    // The handle's rectangle is not square in general, as its height follows the slide area;
    // keeping the aspect leaves the circle round.
    handleImage->SetPreserveAspect(true);
    handleImage->SetColor(theme.text);

    auto* slider = object->AddComponent<ui::Slider>();
    slider->SetTargetGraphic(handleImage);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    // The range goes in before the value, so the value is set against the range it belongs to.
    slider->SetMinValue(options.minValue);
    slider->SetMaxValue(options.maxValue);
    slider->SetValueWithoutNotify(options.value);
    slider->SetInteractable(options.interactable);
    // Added after the range and the value, so setting up the slider never calls the caller's
    // listener.
    if (options.onValueChanged) {
        slider->onValueChanged().AddListener(options.onValueChanged);
    }
    return object->transform();
}

// Builds the glass, then the placeholder and the text as two overlapping labels with the same
// inset, and hands both to the InputField. A node colour goes to the glass and the typed text; the
// placeholder keeps the theme's secondary colour.
Transform* BuildInput(GameObject* object, const InputOptions& options, const OptionalColor& color) {
    const UITheme& theme = Theme();
    auto* image = AddGlass(object, color);
    auto* placeholder = AddInsetText(object->transform(), "Placeholder", theme.padding,
                                     {.text = options.placeholder, .fontSize = options.fontSize}, theme.secondaryText);
    auto* label = AddInsetText(object->transform(), "Text", theme.padding, {.fontSize = options.fontSize},
                               color.value_or(theme.text));
    // Keeps the typed text on its line instead of wrapping it at the field's width.
    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto* field = object->AddComponent<InputField>();
    field->SetTargetGraphic(image);
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->SetTextWithoutNotify(options.text);
    field->SetInteractable(options.interactable);
    if (options.onEndEdit) {
        field->onEndEdit().AddListener(options.onEndEdit);
    }
    return object->transform();
}

Transform* BuildMask(GameObject* object, const MaskOptions& options) {
    // With a graphic, the image's shape does the masking and is itself not shown. Without one, the
    // children are clipped to the rectangle and the sprite option is not used.
    if (options.withGraphic) {
        AddImage(object, options.sprite, std::nullopt, Engine::Color::white());
        object->AddComponent<ui::Mask>()->SetShowMaskGraphic(false);
    } else {
        object->AddComponent<RectMask2D>();
    }
    return object->transform();
}

// Nests glass, viewport and content, and returns the content, so that the rows land in the part
// that scrolls and is masked.
Transform* BuildScrollList(GameObject* object, const ScrollListOptions& options, const OptionalColor& color) {
    AddGlass(object, color);
    RectTransform* viewport = Child(object->transform(), "Viewport");
    StretchRect(viewport);
    BuildMask(viewport->gameObject(), {.withGraphic = options.maskWithGraphic});
    RectTransform* content = Child(viewport, "Content");
    // Anchored and pivoted at the viewport's top edge, so the content grows downwards when
    // ArrangeRows sets its height. Until then the height is zero.
    content->SetAnchorMin({0.0f, 1.0f});
    content->SetAnchorMax({1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    auto* scroll = object->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetScrollSensitivity(options.scrollSensitivity);
    return content;
}

// Rows stack from the top of the content, full width inside the padding; the content grows to hold them.
void ArrangeRows(Transform* holder, const std::vector<UINode>& rows, const ScrollListOptions& options) {
    auto* content = dynamic_cast<RectTransform*>(holder);
    float y = options.padding;
    for (const UINode& row : rows) {
        // The row is built first and its rectangle overwritten afterwards, so anchors, pivot,
        // position and width set on the node, or by its Configure callbacks, have no effect here.
        // Only the height of its size counts, which has to be a real height and not the negative
        // difference that Stretch stores. An inactive row keeps its place.
        auto* rect = dynamic_cast<RectTransform*>(row.Build(holder)->transform());
        float height = row.size().y;
        rect->SetAnchorMin({0.0f, 1.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({-2.0f * options.padding, height});
        rect->SetAnchoredPosition({0.0f, -y});
        y += height + options.spacing;
    }
    // The last row's spacing is taken back and the bottom padding added. Two rows of 40 with
    // padding 10 and spacing 5 move y from 10 to 55 to 100, and the total is 100 - 5 + 10 = 105.
    // Without rows the height is zero, with no padding.
    float total = rows.empty() ? 0.0f : y - options.spacing + options.padding;
    content->SetSizeDelta({0.0f, total});
}

// Puts a dimmed blocker over the popup's whole rectangle and a window in front of it, and returns
// the window, so that the node's children go there. The group's interactable flag covers both
// parts. The node's colour tints the blocker, not the window.
Transform* BuildPopup(GameObject* object, const PopupOptions& options, const OptionalColor& color) {
    const UITheme& theme = Theme();
    auto* group = object->AddComponent<CanvasGroup>();
    group->SetInteractable(options.interactable);
    // Made before the window, so that as the earlier sibling it is drawn behind it.
    RectTransform* blocker = Child(object->transform(), "Blocker");
    StretchRect(blocker);
    auto* dim = blocker->gameObject()->AddComponent<ui::Image>();
    dim->SetColor(color.value_or(theme.dim));
    RectTransform* window = Child(object->transform(), "Window");
    window->SetSizeDelta(options.windowSize);
    AddRounded(window->gameObject(), theme.panel);
    return window;
}

// A body that runs `build` with the kind's options.
template <class Options, class Builder> UINode::Body With(Options options, Builder build) {
    // The body owns a copy of the options and only reads them, so it does not depend on the
    // caller's objects and can run again each time the node is built.
    return [options = std::move(options), build](GameObject* object, const OptionalColor& color) {
        return build(object, options, color);
    };
}

} // namespace

UINode::UINode(std::string name, Body body, Vector2 size)
    : _name(std::move(name)), _body(std::move(body)), _size(size) {}

UINode UINode::Canvas(std::string name, int sortingOrder) {
    UINode node(std::move(name),
                [sortingOrder](GameObject* object, const OptionalColor&) { return BuildCanvas(object, sortingOrder); });
    // The flag makes Build look for an event system first and skip the node's rectangle settings,
    // so Anchors, Size, Position and the like do nothing on a canvas.
    node._canvas = true;
    return node;
}

UINode UINode::Empty(std::string name) {
    return UINode(std::move(name), [](GameObject* object, const OptionalColor&) { return object->transform(); });
}

UINode UINode::Panel(std::string name) {
    // A panel takes the finger itself, so touches on its background do not reach what lies behind
    // it.
    return Image(std::move(name),
                 {.sprite = UITheme::GlassSprite(), .border = UITheme::border(), .raycastTarget = true});
}

UINode UINode::Image(std::string name, ImageOptions options) {
    return UINode(std::move(name), With(std::move(options), BuildImage));
}

UINode UINode::RawImage(std::string name, RawImageOptions options) {
    return UINode(std::move(name), With(std::move(options), BuildRawImage));
}

UINode UINode::Label(std::string name, LabelOptions options) {
    // The theme's size is a default that a later Size, Stretch or Top replaces; the other kinds
    // with a theme size work the same way.
    return UINode(std::move(name), With(std::move(options), BuildLabel), Theme().labelSize);
}

UINode UINode::Button(std::string name, ButtonOptions options) {
    return UINode(std::move(name), With(std::move(options), BuildButton), Theme().buttonSize);
}

UINode UINode::Toggle(std::string name, ToggleOptions options) {
    return UINode(std::move(name), With(std::move(options), BuildToggle), Theme().toggleSize);
}

UINode UINode::Slider(std::string name, SliderOptions options) {
    return UINode(std::move(name), With(std::move(options), BuildSlider), Theme().sliderSize);
}

UINode UINode::Input(std::string name, InputOptions options) {
    return UINode(std::move(name), With(std::move(options), BuildInput), Theme().inputSize);
}

UINode UINode::Mask(std::string name, MaskOptions options) {
    return UINode(std::move(name), [options = std::move(options)](GameObject* object, const OptionalColor&) {
        return BuildMask(object, options);
    });
}

UINode UINode::ScrollList(std::string name, ScrollListOptions options) {
    // Copied and not moved, because the arranger below needs the options as well.
    UINode node(std::move(name), With(options, BuildScrollList), Theme().scrollListSize);
    // Replaces the plain loop over the children in Build. It gets the list at build time, so rows
    // added after this call are included.
    node._arrange = [options](Transform* holder, const std::vector<UINode>& rows) {
        ArrangeRows(holder, rows, options);
    };
    return node;
}

UINode UINode::Popup(std::string name, PopupOptions options) {
    UINode node(std::move(name), With(std::move(options), BuildPopup), {0.0f, 0.0f});
    // With a zero size between these anchors the popup covers its whole parent; the window has its
    // own size from the options.
    return node.Anchors({0.0f, 0.0f}, {1.0f, 1.0f});
}

UINode& UINode::Anchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    return *this;
}
UINode& UINode::Pivot(Vector2 pivot) {
    _pivot = pivot;
    return *this;
}
UINode& UINode::Position(Vector2 anchoredPosition) {
    _position = anchoredPosition;
    return *this;
}
UINode& UINode::Size(Vector2 sizeDelta) {
    _size = sizeDelta;
    return *this;
}
// Turns the four insets into a size and a position around a centred pivot. With 10 on the left and
// 30 on the right in a parent 400 wide, the size is -40, so 360 wide, and the position -10 moves
// the centre from 200 to 190: the node spans 10 to 370. A later Size or Position overwrites that
// part of the result.
UINode& UINode::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    _pivot = {0.5f, 0.5f};
    _size = {-(left + right), -(bottom + top)};
    _position = {(left - right) / 2.0f, (bottom - top) / 2.0f};
    return *this;
}
// A full-width strip hanging from the parent's top edge. fromTop counts downwards while y points
// up, hence the minus: Top(80, 20) covers the band from 20 to 100 below the edge.
UINode& UINode::Top(float height, float fromTop) {
    _anchorMin = {0.0f, 1.0f};
    _anchorMax = {1.0f, 1.0f};
    _pivot = {0.5f, 1.0f};
    _size = {0.0f, height};
    _position = {0.0f, -fromTop};
    return *this;
}
// Left unset, each kind falls back to its own default. Which part takes the colour depends on the
// kind, and canvas, empty and mask nodes ignore it.
UINode& UINode::Color(const Engine::Color& color) {
    _color = color;
    return *this;
}
UINode& UINode::Active(bool value) {
    _active = value;
    return *this;
}
// Takes the child by value, so changes to the caller's own copy after this call do not reach the
// tree. Children are built in the order they were added.
UINode& UINode::Add(UINode child) {
    _children.push_back(std::move(child));
    return *this;
}
// Callbacks add up and run in order. Each gets the node's own object, not the inner part that
// holds the children.
UINode& UINode::Configure(std::function<void(GameObject*)> configure) {
    _configure.push_back(std::move(configure));
    return *this;
}

// Leaves the description unchanged, so the same node can be built several times, each call making
// a new set of objects. The return value is the node's outer object, even where the children sit
// deeper.
GameObject* UINode::Build(Transform* parent) const {
    if (_canvas) {
        EnsureEventSystem();
    }
    GameObject* object = GameObject::Create(_name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    // Set before the body runs, because a body may read the size, as the toggle does for its knob.
    if (!_canvas) {
        rect->SetAnchorMin(_anchorMin);
        rect->SetAnchorMax(_anchorMax);
        rect->SetPivot(_pivot);
        rect->SetSizeDelta(_size);
        rect->SetAnchoredPosition(_position);
    }
    // The body decides where the children go: the object itself, a list's content or a popup's
    // window.
    Transform* holder = _body(object, _color);
    if (_arrange) {
        _arrange(holder, _children);
    } else {
        for (const UINode& child : _children) {
            child.Build(holder);
        }
    }
    // By now the children are built and their own callbacks have run, so a callback can look them
    // up below the object.
    for (const auto& configure : _configure) {
        configure(object);
    }
    // Comes last, so the node's components, children and callbacks are set up before the object is
    // switched off.
    if (!_active) {
        object->SetActive(false);
    }
    return object;
}

} // namespace Engine::UI
