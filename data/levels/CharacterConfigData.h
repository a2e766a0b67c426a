#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace Engine {
class Texture2D;
}

namespace ORVANE::Data {

// A playable character: its place in the list, identifier (its pictures lie under "Characters/" + identifier),
// translation key stem, picture scale and offset.
class CharacterConfigData {
public:
    int charIndex = 0;
    std::string charIdentifier;
    std::string charNameLangKey;
    Engine::Vector2 charScale;
    Engine::Vector2 positionOffset;

    // The display size of the main picture for a height: (charScale.x * height / H * W, charScale.y * height) with
    // the picture's width W and height H; (0, 0) without a main picture or for a picture of height 0.
    Engine::Vector2 CalcScale(float height) const;
    // The same for a given main picture (null for none).
    Engine::Vector2 CalcScale(float height, const Engine::Texture2D* main) const;
    // "character.name." + charNameLangKey, translated; in English whatever the language; the description.
    std::string GetName() const;
    std::string GetNameEnglish() const;
    std::string GetDescription() const;
};

} // namespace ORVANE::Data
