#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace ORVANE::Data {

// Strict reading of the fields of a data asset's JSON object. Every field asked for must be present and of its
// kind; otherwise a std::runtime_error names the field by its full path ("levelData.charterName[2]"), and the
// resource loader adds the asset's path. Numbers are JSON numbers (an int field takes integers only), vectors are
// objects {"x": .., "y": ..}, enumerations their integer values.
class AssetFields {
public:
    explicit AssetFields(const nlohmann::json& object, std::string path = "");

    bool Has(const char* name) const;
    const std::string& path() const { return _path; }

    std::string String(const char* name) const;
    int Int(const char* name) const;
    float Float(const char* name) const;
    bool Bool(const char* name) const;
    Engine::Vector2 Vector2(const char* name) const;
    template <class Enum> Enum Enumeration(const char* name) const { return static_cast<Enum>(Int(name)); }

    AssetFields Object(const char* name) const;
    std::vector<AssetFields> Objects(const char* name) const;
    std::vector<std::string> Strings(const char* name) const;
    std::vector<float> Floats(const char* name) const;
    std::vector<int> Ints(const char* name) const;

    // Fails with a message about the field.
    [[noreturn]] void Fail(const std::string& name, const std::string& problem) const;

private:
    const nlohmann::json& Field(const char* name) const;
    const nlohmann::json& Array(const char* name) const;
    std::string Name(const std::string& name) const;

    const nlohmann::json& _object;
    std::string _path;
};

} // namespace ORVANE::Data
