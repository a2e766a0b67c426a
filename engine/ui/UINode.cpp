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

RectTransform* MakeRect(GameObject* object) {
    return object->AddComponent<RectTransform>();
}

RectTransform* Child(Transform* parent, const std::string& name) {
    GameObject* object = GameObject::Create(name, parent);
    return MakeRect(object);
}

void StretchRect(RectTransform* rect, float left = 0, float bottom = 0, float right = 0, float top = 0) {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
}

ui::Text* MakeText(GameObject* object, const std::string& text, int size, const Color& color, TextAnchor alignment) {
    auto* label = object->AddComponent<ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

// A 12 units high track with round ends: the circle sliced at its middle, its radius scaled to 6 units.
void MakePill(ui::Image* image) {
    image->SetSprite(UITheme::CircleSprite());
    image->SetType(ui::Image::Type::Sliced);
    image->SetBorder({32.0f, 32.0f, 32.0f, 32.0f});
    image->SetPixelsPerUnitMultiplier(32.0f / 6.0f);
}

void EnsureEventSystem() {
    if (EventSystem::current() == nullptr) {
        GameObject* object = GameObject::Create("EventSystem");
        object->AddComponent<EventSystem>();
    }
}

} // namespace

UINode::UINode(Kind kind, std::string name) : _kind(kind), _name(std::move(name)) {}

UINode UINode::Canvas(std::string name, int sortingOrder) {
    UINode node(Kind::Canvas, std::move(name));
    node._sortingOrder = sortingOrder;
    return node;
}

UINode UINode::Empty(std::string name) {
    return UINode(Kind::Empty, std::move(name));
}

UINode UINode::Panel(std::string name) {
    UINode node(Kind::Panel, std::move(name));
    node._sprite = UITheme::GlassSprite();
    node._border = UITheme::border();
    return node;
}

UINode UINode::Image(std::string name, std::shared_ptr<Engine::Sprite> sprite) {
    UINode node(Kind::Image, std::move(name));
    node._sprite = std::move(sprite);
    return node;
}

UINode UINode::RawImage(std::string name, std::shared_ptr<Object> texture) {
    UINode node(Kind::RawImage, std::move(name));
    node._texture = std::move(texture);
    return node;
}

UINode UINode::Label(std::string name, std::string text, int fontSize) {
    UINode node(Kind::Label, std::move(name));
    node._text = std::move(text);
    node._fontSize = fontSize;
    node._size = {600.0f, 80.0f};
    return node;
}

UINode UINode::Button(std::string name, std::string caption) {
    UINode node(Kind::Button, std::move(name));
    node._text = std::move(caption);
    node._sprite = UITheme::RoundedSprite();
    node._border = UITheme::border();
    node._size = {320.0f, UITheme::Default().touchTarget};
    return node;
}

UINode UINode::Slider(std::string name, float minValue, float maxValue, float value) {
    UINode node(Kind::Slider, std::move(name));
    node._minValue = minValue;
    node._maxValue = maxValue;
    node._value = value;
    node._size = {600.0f, UITheme::Default().touchTarget};
    return node;
}

UINode UINode::Toggle(std::string name) {
    UINode node(Kind::Toggle, std::move(name));
    node._sprite = UITheme::RoundedSprite();
    node._border = UITheme::border();
    node._size = {160.0f, UITheme::Default().touchTarget};
    return node;
}

UINode UINode::ScrollList(std::string name) {
    UINode node(Kind::ScrollList, std::move(name));
    node._sprite = UITheme::GlassSprite();
    node._border = UITheme::border();
    node._size = {800.0f, 600.0f};
    node._spacing = UITheme::Default().grid;
    node._padding = UITheme::Default().grid;
    return node;
}

UINode UINode::Popup(std::string name, Vector2 windowSize) {
    UINode node(Kind::Popup, std::move(name));
    node._windowSize = windowSize;
    node._anchorMin = {0.0f, 0.0f};
    node._anchorMax = {1.0f, 1.0f};
    node._size = {0.0f, 0.0f};
    return node;
}

UINode UINode::Input(std::string name, std::string placeholder) {
    UINode node(Kind::Input, std::move(name));
    node._placeholder = std::move(placeholder);
    node._sprite = UITheme::GlassSprite();
    node._border = UITheme::border();
    node._size = {600.0f, UITheme::Default().touchTarget};
    return node;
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
UINode& UINode::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    _pivot = {0.5f, 0.5f};
    _size = {-(left + right), -(bottom + top)};
    _position = {(left - right) / 2.0f, (bottom - top) / 2.0f};
    return *this;
}
UINode& UINode::Top(float height, float fromTop) {
    _anchorMin = {0.0f, 1.0f};
    _anchorMax = {1.0f, 1.0f};
    _pivot = {0.5f, 1.0f};
    _size = {0.0f, height};
    _position = {0.0f, -fromTop};
    return *this;
}
UINode& UINode::Color(const Engine::Color& color) {
    _color = color;
    return *this;
}
UINode& UINode::Sprite(std::shared_ptr<Engine::Sprite> sprite) {
    _sprite = std::move(sprite);
    if (_sprite == nullptr) {
        _border.reset();
    }
    return *this;
}
UINode& UINode::Sliced(const Vector4& border) {
    _border = border;
    return *this;
}
UINode& UINode::Text(std::string text) {
    _text = std::move(text);
    return *this;
}
UINode& UINode::FontSize(int size) {
    _fontSize = size;
    return *this;
}
UINode& UINode::Style(FontStyle style) {
    _style = style;
    return *this;
}
UINode& UINode::Align(TextAnchor alignment) {
    _alignment = alignment;
    return *this;
}
UINode& UINode::BestFit(int minSize, int maxSize) {
    _bestFit = std::make_pair(minSize, maxSize);
    return *this;
}
UINode& UINode::RaycastTarget(bool value) {
    _raycastTarget = value;
    return *this;
}
UINode& UINode::Interactable(bool value) {
    _interactable = value;
    return *this;
}
UINode& UINode::Active(bool value) {
    _active = value;
    return *this;
}
UINode& UINode::Spacing(float spacing) {
    _spacing = spacing;
    return *this;
}
UINode& UINode::Padding(float padding) {
    _padding = padding;
    return *this;
}
UINode& UINode::MaskWithGraphic() {
    _maskWithGraphic = true;
    return *this;
}
UINode& UINode::OnClick(std::function<void()> action) {
    _onClick = std::move(action);
    return *this;
}
UINode& UINode::OnValueChanged(std::function<void(float)> action) {
    _onValueChanged = std::move(action);
    return *this;
}
UINode& UINode::OnEndEdit(std::function<void(const std::string&)> action) {
    _onEndEdit = std::move(action);
    return *this;
}
UINode& UINode::Add(UINode child) {
    _children.push_back(std::move(child));
    return *this;
}
UINode& UINode::Configure(std::function<void(GameObject*)> configure) {
    _configure.push_back(std::move(configure));
    return *this;
}

GameObject* UINode::Build(Transform* parent) const {
    if (_kind == Kind::Canvas) {
        EnsureEventSystem();
    }
    GameObject* object = GameObject::Create(_name, parent);
    RectTransform* rect = MakeRect(object);
    if (_kind != Kind::Canvas) {
        rect->SetAnchorMin(_anchorMin);
        rect->SetAnchorMax(_anchorMax);
        rect->SetPivot(_pivot);
        rect->SetSizeDelta(_size);
        rect->SetAnchoredPosition(_position);
    }
    Transform* holder = BuildBody(object);

    if (_kind == Kind::ScrollList) {
        // Rows stack from the top of the content, full width inside the padding.
        auto* content = dynamic_cast<RectTransform*>(holder);
        float y = _padding;
        for (const UINode& child : _children) {
            GameObject* row = child.Build(holder);
            auto* rowRect = dynamic_cast<RectTransform*>(row->transform());
            float height = child._size.y;
            rowRect->SetAnchorMin({0.0f, 1.0f});
            rowRect->SetAnchorMax({1.0f, 1.0f});
            rowRect->SetPivot({0.5f, 1.0f});
            rowRect->SetSizeDelta({-2.0f * _padding, height});
            rowRect->SetAnchoredPosition({0.0f, -y});
            y += height + _spacing;
        }
        float total = _children.empty() ? 0.0f : y - _spacing + _padding;
        content->SetSizeDelta({0.0f, total});
    } else {
        for (const UINode& child : _children) {
            child.Build(holder);
        }
    }
    for (const auto& configure : _configure) {
        configure(object);
    }
    if (!_active) {
        object->SetActive(false);
    }
    return object;
}

Transform* UINode::BuildBody(GameObject* object) const {
    const UITheme& theme = UITheme::Default();
    auto addImage = [&](GameObject* target, const Engine::Color& fallback) {
        auto* image = target->AddComponent<ui::Image>();
        image->SetSprite(_sprite);
        if (_sprite != nullptr && _border) {
            image->SetType(ui::Image::Type::Sliced);
            image->SetBorder(*_border);
        }
        image->SetColor(_color.value_or(fallback));
        if (_raycastTarget) {
            image->SetRaycastTarget(*_raycastTarget);
        }
        return image;
    };
    auto fontSize = [&](int fallback) { return _fontSize > 0 ? _fontSize : fallback; };

    switch (_kind) {
    case Kind::Canvas: {
        auto* canvas = object->AddComponent<ui::Canvas>();
        canvas->SetSortingOrder(_sortingOrder);
        canvas->SetPixelPerfect(true);
        auto* scaler = object->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({1920.0f, 1080.0f});
        scaler->SetMatchWidthOrHeight(0.5f);
        scaler->Handle();
        return object->transform();
    }
    case Kind::Empty:
        return object->transform();
    case Kind::Panel:
    case Kind::Image: {
        auto* image = addImage(object, Engine::Color::white());
        if (_kind == Kind::Image && !_raycastTarget) {
            image->SetRaycastTarget(false);
        }
        return object->transform();
    }
    case Kind::RawImage: {
        auto* raw = object->AddComponent<ui::RawImage>();
        raw->SetTexture(_texture);
        raw->SetColor(_color.value_or(Engine::Color::white()));
        raw->SetRaycastTarget(_raycastTarget.value_or(false));
        return object->transform();
    }
    case Kind::Label: {
        auto* label = MakeText(object, _text, fontSize(theme.body), _color.value_or(theme.text),
                               _alignment.value_or(TextAnchor::MiddleLeft));
        label->SetFontStyle(_style);
        if (_bestFit) {
            label->SetResizeTextForBestFit(true);
            label->SetResizeTextMinSize(_bestFit->first);
            label->SetResizeTextMaxSize(_bestFit->second);
        }
        if (_raycastTarget) {
            label->SetRaycastTarget(*_raycastTarget);
        }
        return object->transform();
    }
    case Kind::Button: {
        auto* image = addImage(object, theme.raised);
        auto* button = object->AddComponent<ui::Button>();
        button->SetTargetGraphic(image);
        button->SetInteractable(_interactable);
        if (_onClick) {
            button->onClick().AddListener(_onClick);
        }
        RectTransform* caption = Child(object->transform(), "Text");
        StretchRect(caption, 16.0f, 0.0f, 16.0f, 0.0f);
        auto* label = MakeText(caption->gameObject(), _text, fontSize(theme.body), theme.text,
                               _alignment.value_or(TextAnchor::MiddleCenter));
        label->SetFontStyle(_style);
        return object->transform();
    }
    case Kind::Toggle: {
        auto* track = addImage(object, theme.raised);
        auto* button = object->AddComponent<ui::Button>();
        button->SetTargetGraphic(track);
        button->SetTransition(Selectable::Transition::None);
        button->SetInteractable(_interactable);
        if (_onClick) {
            button->onClick().AddListener(_onClick);
        }
        RectTransform* knob = Child(object->transform(), "Knob");
        float knobSize = _size.y - 24.0f;
        knob->SetAnchorMin({0.0f, 0.5f});
        knob->SetAnchorMax({0.0f, 0.5f});
        knob->SetSizeDelta({knobSize, knobSize});
        knob->SetAnchoredPosition({12.0f + knobSize / 2.0f, 0.0f});
        auto* knobImage = knob->gameObject()->AddComponent<ui::Image>();
        knobImage->SetSprite(UITheme::CircleSprite());
        knobImage->SetColor(theme.secondaryText);
        knobImage->SetRaycastTarget(false);
        return object->transform();
    }
    case Kind::Slider: {
        // The whole rectangle takes the finger; the track is drawn thin in the middle.
        auto* area = object->AddComponent<ui::Image>();
        area->SetColor(Engine::Color::clear());
        RectTransform* background = Child(object->transform(), "Background");
        background->SetAnchorMin({0.0f, 0.5f});
        background->SetAnchorMax({1.0f, 0.5f});
        background->SetSizeDelta({0.0f, 12.0f});
        auto* track = background->gameObject()->AddComponent<ui::Image>();
        MakePill(track);
        track->SetColor(theme.panel);
        track->SetRaycastTarget(false);

        RectTransform* fillArea = Child(object->transform(), "Fill Area");
        fillArea->SetAnchorMin({0.0f, 0.5f});
        fillArea->SetAnchorMax({1.0f, 0.5f});
        fillArea->SetSizeDelta({0.0f, 12.0f});
        RectTransform* fill = Child(fillArea, "Fill");
        fill->SetSizeDelta({0.0f, 0.0f});
        auto* fillImage = fill->gameObject()->AddComponent<ui::Image>();
        MakePill(fillImage);
        fillImage->SetColor(_color.value_or(theme.cyan));
        fillImage->SetRaycastTarget(false);

        RectTransform* handleArea = Child(object->transform(), "Handle Slide Area");
        StretchRect(handleArea, 24.0f, 0.0f, 24.0f, 0.0f);
        RectTransform* handle = Child(handleArea, "Handle");
        handle->SetSizeDelta({48.0f, 0.0f});
        auto* handleImage = handle->gameObject()->AddComponent<ui::Image>();
        handleImage->SetSprite(UITheme::CircleSprite());
        handleImage->SetPreserveAspect(true);
        handleImage->SetColor(theme.text);

        auto* slider = object->AddComponent<ui::Slider>();
        slider->SetTargetGraphic(handleImage);
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetMinValue(_minValue);
        slider->SetMaxValue(_maxValue);
        slider->SetValueWithoutNotify(_value);
        slider->SetInteractable(_interactable);
        if (_onValueChanged) {
            slider->onValueChanged().AddListener(_onValueChanged);
        }
        return object->transform();
    }
    case Kind::ScrollList: {
        addImage(object, Engine::Color::white());
        RectTransform* viewport = Child(object->transform(), "Viewport");
        StretchRect(viewport);
        if (_maskWithGraphic) {
            auto* maskImage = viewport->gameObject()->AddComponent<ui::Image>();
            maskImage->SetColor(Engine::Color::white());
            auto* mask = viewport->gameObject()->AddComponent<Mask>();
            mask->SetShowMaskGraphic(false);
        } else {
            viewport->gameObject()->AddComponent<RectMask2D>();
        }
        RectTransform* content = Child(viewport, "Content");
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
        scroll->SetScrollSensitivity(40.0f);
        return content;
    }
    case Kind::Popup: {
        auto* group = object->AddComponent<CanvasGroup>();
        group->SetInteractable(_interactable);
        RectTransform* blocker = Child(object->transform(), "Blocker");
        StretchRect(blocker);
        auto* dim = blocker->gameObject()->AddComponent<ui::Image>();
        dim->SetColor(_color.value_or(theme.dim));
        RectTransform* window = Child(object->transform(), "Window");
        window->SetSizeDelta(_windowSize);
        auto* panel = window->gameObject()->AddComponent<ui::Image>();
        panel->SetSprite(UITheme::RoundedSprite());
        panel->SetType(ui::Image::Type::Sliced);
        panel->SetBorder(UITheme::border());
        panel->SetColor(theme.panel);
        return window;
    }
    case Kind::Input: {
        auto* image = addImage(object, Engine::Color::white());
        RectTransform* placeholderRect = Child(object->transform(), "Placeholder");
        StretchRect(placeholderRect, 24.0f, 0.0f, 24.0f, 0.0f);
        auto* placeholder = MakeText(placeholderRect->gameObject(), _placeholder, fontSize(theme.body),
                                     theme.secondaryText, TextAnchor::MiddleLeft);
        RectTransform* textRect = Child(object->transform(), "Text");
        StretchRect(textRect, 24.0f, 0.0f, 24.0f, 0.0f);
        auto* label = MakeText(textRect->gameObject(), "", fontSize(theme.body), _color.value_or(theme.text),
                               TextAnchor::MiddleLeft);
        label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        auto* field = object->AddComponent<InputField>();
        field->SetTargetGraphic(image);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->SetTextWithoutNotify(_text);
        field->SetInteractable(_interactable);
        if (_onEndEdit) {
            field->onEndEdit().AddListener(_onEndEdit);
        }
        return object->transform();
    }
    }
    return object->transform();
}

} // namespace Engine::UI
