/*
 * Reads storyboard records and their texts from JSON. The library finds the from_json overloads by
 * argument type, so converting TextList calls the text overload for each element. The helpers
 * write to their target only when the member is present and not null, which is how defaults
 * survive.
 */
#include "data/chart/StoryboardConfig.h"

#include <limits>

#include "engine/core/Exceptions.h"

namespace ORVANE::Data {
namespace {

// On a value that is not an object, find returns end(), so such a record reads as if every member
// were missing.
const nlohmann::json* Member(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

// Integers must be written as JSON integers inside the int range; no fraction is rounded away.
void ReadInt(const nlohmann::json& json, const char* key, int& out) {
    const nlohmann::json* value = Member(json, key);
    if (value == nullptr) {
        return;
    }
    if (value->is_number_integer()) {
        const auto wide = value->get<long long>();
        // The unsigned test is needed because a value above the long long range wraps in `wide`:
        // 18446744073709551615 becomes -1 and would pass the first two comparisons.
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max() &&
            !(value->is_number_unsigned() && value->get<unsigned long long>() > std::numeric_limits<int>::max())) {
            out = static_cast<int>(wide);
            return;
        }
    }
    throw Engine::FormatException(std::string("Storyboard record: \"") + key + "\" is not a 32-bit integer.");
}

// Starts from the current value, so a missing member writes the same value back. Numbers without
// an enumerator are kept.
template <class E> void ReadEnum(const nlohmann::json& json, const char* key, E& out) {
    int value = static_cast<int>(out);
    ReadInt(json, key, value);
    out = static_cast<E>(value);
}

void ReadFloat(const nlohmann::json& json, const char* key, float& out) {
    if (const nlohmann::json* value = Member(json, key)) {
        out = static_cast<float>(value->get<double>());
    }
}

void ReadString(const nlohmann::json& json, const char* key, std::string& out) {
    if (const nlohmann::json* value = Member(json, key)) {
        out = value->get<std::string>();
    }
}

} // namespace

void from_json(const nlohmann::json& json, StoryboardTextData& text) {
    ReadEnum(json, "Font", text.Font);
    ReadInt(json, "Style", text.Style);
    ReadInt(json, "Alignment", text.Alignment);
    ReadInt(json, "Anchor", text.Anchor);
    ReadFloat(json, "CharSize", text.CharSize);
    ReadFloat(json, "RowSpacing", text.RowSpacing);
    ReadString(json, "TargetText", text.TargetText);
}

void from_json(const nlohmann::json& json, StoryboardConfig& config) {
    ReadEnum(json, "ResourceType", config.ResourceType);
    // Read here and not through ReadString because the target is optional: it stays absent when
    // the member is missing.
    if (const nlohmann::json* name = Member(json, "ResourceName")) {
        config.ResourceName = name->get<std::string>();
    }
    if (const nlohmann::json* list = Member(json, "TextList")) {
        config.TextList = list->get<std::vector<StoryboardTextData>>();
    }
}

} // namespace ORVANE::Data
