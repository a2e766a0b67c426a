/*
 * Computes a character's display size from its main picture and translates its name and
 * description. The one-argument CalcScale finds the picture by charIdentifier and hands it to the
 * other overload, which does the arithmetic. A missing picture is passed on as null and ends as a
 * zero size.
 */
#include "data/levels/CharacterConfigData.h"

#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "services/global/CharacterSystem.h"
#include "services/language/LanguageManager.h"

namespace ORVANE::Data {

Engine::Vector2 CharacterConfigData::CalcScale(float height) const {
    const auto main = Global::CharacterSystem::GetMainTexture(charIdentifier);
    return CalcScale(height, main ? main->texture().get() : nullptr);
}

Engine::Vector2 CharacterConfigData::CalcScale(float height, const Engine::Texture2D* main) const {
    if (main == nullptr) {
        return Engine::Vector2::zero();
    }
    const float h = static_cast<float>(main->height());
    const float w = static_cast<float>(main->width());
    // A picture without height has no display size (and no division by zero).
    if (h <= 0.0f) {
        return Engine::Vector2::zero();
    }
    // The width follows the picture's aspect ratio: height 400, a picture 300 wide and 600 high
    // and charScale (1, 1) give x = 400 / 600 * 300 = 200 and y = 400. Unequal scale components
    // stretch the picture.
    const float x = charScale.x * ((height / h) * w);
    const float y = charScale.y * height;
    return {x, y};
}

std::string CharacterConfigData::GetName() const {
    return Language::LanguageManager::Translate("character.name." + charNameLangKey);
}

std::string CharacterConfigData::GetNameEnglish() const {
    return Language::LanguageManager::Translate("character.name." + charNameLangKey, true);
}

std::string CharacterConfigData::GetDescription() const {
    return Language::LanguageManager::Translate("character.description." + charNameLangKey);
}

} // namespace ORVANE::Data
