#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/resources/Resources.h"
#include "engine/resources/ScriptableObject.h"

namespace Engine {

// The record types of data assets. A data asset is a JSON ".asset" file holding one object whose "type" names its
// record class and whose other members are the record's fields:
//
//     { "type": "JudgementDataObject", "judgementData": { "preciseRange": 0.045, ... } }
//
// Each record class derives from ScriptableObject and registers how its fields are read, either at start-up or in
// a static `RegisterAssetType()` that Resources calls on the first Load of the class:
//
//     DataAssets::Register<JudgementDataObject>("JudgementDataObject",
//         [](JudgementDataObject& asset, const nlohmann::json& data) { ... });
//
// The field reader runs on the main thread and may load the assets a record refers to by path. It throws (for
// example nlohmann::json's own errors) when the fields are wrong; the load then fails with an error naming the path.
// The asset's name is its file name without the extension.
class DataAssets {
public:
    static constexpr const char* kCacheGroup = "DataAsset";

    template <class T> using FieldReader = std::function<void(T& asset, const nlohmann::json& data)>;

    template <class T> static void Register(const std::string& typeName, FieldReader<T> reader) {
        static_assert(std::is_base_of_v<ScriptableObject, T>, "a data asset derives from ScriptableObject");
        AddType(
            typeName, [] { return std::static_pointer_cast<ScriptableObject>(std::make_shared<T>()); },
            [reader = std::move(reader)](ScriptableObject& asset, const nlohmann::json& data) {
                reader(static_cast<T&>(asset), data);
            });
        Resources::RegisterLoader<T>(typeName, {".asset"}, Reader(), kCacheGroup);
    }

    static bool IsRegistered(const std::string& typeName);

    // Makes a data asset from its JSON object (as read from a file); throws std::runtime_error when the object has no
    // "type", names an unregistered type, or its fields cannot be read.
    static std::shared_ptr<ScriptableObject> FromJson(const nlohmann::json& data, const std::string& name);

    // The loader step for ".asset" files (parses on any thread; makes the record on the main thread).
    static AssetReader Reader();

private:
    using Make = std::function<std::shared_ptr<ScriptableObject>()>;
    using Fill = std::function<void(ScriptableObject&, const nlohmann::json&)>;
    static void AddType(const std::string& typeName, Make make, Fill fill);
};

} // namespace Engine
