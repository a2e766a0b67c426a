#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace ORVANE::Data {

// The kind of resource a storyboard object shows. Only pictures are placed by the level set-up.
enum class StoryboardType : int {
    Picture = 0,
    Video = 1,
    Model3D = 2,
    Text = -1,
};

// A text shown by a storyboard object.
class StoryboardTextData {
public:
    enum class FontType : int { Geometos = 0 };

    FontType Font = FontType::Geometos;
    int Style = 0;     // 0 normal, 1 bold, 2 italic, 3 bold and italic
    int Alignment = 1; // 0 left, 1 centre, 2 right
    int Anchor = 4;    // 0 upper left ... 4 middle centre ... 8 lower right
    float CharSize = 1;
    float RowSpacing = 1;
    std::string TargetText;
};

// One storyboard resource record; record i is drawn by storyboard object i of the chart.
class StoryboardConfig {
public:
    StoryboardType ResourceType = StoryboardType::Picture;
    std::optional<std::string> ResourceName;
    std::optional<std::vector<StoryboardTextData>> TextList;
};

// JSON forms: the property names as keys, enumerations as numbers. Members that are missing or null keep their
// values on reading. An integer member that is not a JSON integer within the int range throws
// Engine::FormatException; other members of the wrong type throw nlohmann::json::type_error.
void from_json(const nlohmann::json& json, StoryboardTextData& text);
void from_json(const nlohmann::json& json, StoryboardConfig& config);

} // namespace ORVANE::Data
