/*
 * Text measurement settles the font size first, requests the glyphs at that size and then adds up
 * their advances. The material setters share one path that replaces the graphic's material with a
 * copy before writing to it, so other users of the original keep their values. The group functions
 * compute plain offsets from an index and leave placing the items to the caller.
 */
#include "services/utils/UIUtility.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Material.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "ui/components/TextBestFit.h"

namespace ORVANE::Utils {
namespace {

// The graphic's material as a copy of its own, or nullptr when it has none to copy.
Engine::Material* OwnMaterialCopy(Engine::UI::Graphic& graphic) {
    std::shared_ptr<Engine::Material> current = graphic.material();
    if (current == nullptr) {
        return nullptr;
    }
    std::shared_ptr<Engine::Material> copy = Engine::Material::Copy(*current);
    graphic.SetMaterial(copy);
    // The local shared_ptr ends here, so the raw pointer is good only as long as the graphic holds
    // the copy.
    return copy.get();
}

template <typename Set> bool SetOnCopy(Engine::UI::Graphic& graphic, int propertyId, Set set) {
    Engine::Material* copy = OwnMaterialCopy(graphic);
    // The property is tested on the copy, after it has been assigned; a false result for a missing
    // property therefore still leaves the graphic with a new material.
    if (copy == nullptr || !copy->HasProperty(propertyId)) {
        return false;
    }
    set(*copy);
    // The value was written after SetMaterial, so the graphic is told again that its material
    // changed.
    graphic.SetMaterialDirty();
    return true;
}

std::vector<float> Zeros(int length) {
    // This must come before the cast to size_t, which would turn -1 into a huge length. A length
    // of 0 passes and gives an empty vector.
    if (length < 0) {
        throw Engine::ArgumentOutOfRangeException("The group length must not be negative. (Parameter 'length')");
    }
    return std::vector<float>(static_cast<size_t>(length), 0.0f);
}

} // namespace

int UIUtility::CalculateLengthOfText(Engine::UI::Text& text, std::string_view message) {
    const std::shared_ptr<Engine::UI::Font>& font = text.font();
    if (font == nullptr) {
        return 0;
    }
    int size;
    if (auto* bestFit = dynamic_cast<GameUI::Global::Components::TextBestFit*>(&text)) {
        size = bestFit->FontSizeReal();
    } else {
        Engine::RectTransform* rect = text.rectTransform();
        // Without a rectangle the settings are generated for a zero extent; only their font size
        // is used.
        size = text.GetGenerationSettings(rect != nullptr ? rect->rect().size() : Engine::Vector2::zero()).fontSize;
    }
    Engine::UI::FontStyle style = text.fontStyle();
    // Glyphs are requested before the lookup below, with the same size and style, because a
    // dynamic font may not have them in its texture yet.
    font->RequestCharactersInTexture(message, size, style);
    int total = 0;
    Engine::UI::CharacterInfo info;
    for (size_t pos = 0; pos < message.size();) {
        char32_t c = Engine::UI::Utf8::Next(message, pos);
        // info is reused between characters, so its advance counts only when the lookup succeeds;
        // otherwise the previous glyph's could be added again.
        if (font->GetCharacterInfo(c, info, size, style)) {
            total += info.advance;
        }
    }
    return total;
}

int UIUtility::CalculateLength(Engine::UI::Text& text, std::string_view message) {
    return CalculateLengthOfText(text, message);
}

int UIUtility::GetLength(Engine::UI::Text& text) {
    return CalculateLengthOfText(text, text.text());
}

bool UIUtility::SetMaterialInteger(Engine::UI::Graphic& graphic, int propertyId, int value) {
    return SetOnCopy(graphic, propertyId, [&](Engine::Material& m) { m.SetInt(propertyId, value); });
}

bool UIUtility::SetMaterialFloat(Engine::UI::Graphic& graphic, int propertyId, float value) {
    return SetOnCopy(graphic, propertyId, [&](Engine::Material& m) { m.SetFloat(propertyId, value); });
}

bool UIUtility::SetMaterialColor(Engine::UI::Graphic& graphic, int propertyId, const Engine::Color& value) {
    return SetOnCopy(graphic, propertyId, [&](Engine::Material& m) { m.SetColor(propertyId, value); });
}

std::vector<float> UIUtility::GroupPosWithPivot(int index, int length, float offset, float offsetAdded, float pivot) {
    // With a length of 0 every index fails this test, so the error is logged and the result is
    // empty.
    if (pivot < 0 || pivot > 1 || index < 0 || index > length - 1) {
        Engine::Debug::LogError("UIUtility.GroupPosWithPivot() : Params Error");
        return Zeros(length);
    }
    std::vector<float> positions = Zeros(length);
    // For index 1, length 4, offset 10, offsetAdded 6 and pivot 0.5 the positions are 0, 13, 26
    // and 36: the chosen item takes half the extra gap and the later ones all of it.
    for (int i = 0; i < length; ++i) {
        float p = static_cast<float>(i) * offset;
        if (i == index) {
            p += offsetAdded * pivot;
        }
        if (i > index) {
            p += offsetAdded;
        }
        positions[static_cast<size_t>(i)] = p;
    }
    return positions;
}

std::vector<float> UIUtility::GroupPosOnTop(int index, int length, float offset, float offsetAdded) {
    // Pivot 0 leaves the chosen item in place and opens the gap after it: the same numbers give 0,
    // 10, 26, 36.
    return GroupPosWithPivot(index, length, offset, offsetAdded, 0.0f);
}

std::vector<float> UIUtility::GroupPosOnMid(int index, int length, float offset, float offsetAdded) {
    return GroupPosWithPivot(index, length, offset, offsetAdded, 0.5f);
}

std::vector<float> UIUtility::GroupPosOnBottom(int index, int length, float offset, float offsetAdded) {
    // Pivot 1 puts the whole gap before the chosen item: 0, 16, 26, 36.
    return GroupPosWithPivot(index, length, offset, offsetAdded, 1.0f);
}

std::vector<float> UIUtility::GetPositionsByGroup(int index, int length, float offset, float offsetAdd) {
    std::vector<float> positions = Zeros(length);
    // Starting at 1 keeps element 0 at zero even when it is the chosen one. An index below 0 adds
    // offsetAdd to all later elements, and one at or past length adds nothing.
    for (int i = 1; i < length; ++i) {
        float p = static_cast<float>(i) * offset;
        if (i == index) {
            p += offsetAdd * 0.5f;
        }
        if (i > index) {
            p += offsetAdd;
        }
        positions[static_cast<size_t>(i)] = p;
    }
    return positions;
}

} // namespace ORVANE::Utils
