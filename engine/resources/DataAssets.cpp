/*
 * Turns JSON files into typed records in two steps. Reader's first step reads, parses and checks
 * the file and touches no record; the factory it returns then builds the record through FromJson,
 * using the callbacks registered under the "type" name. A mutex guards the registry shared by
 * both.
 */
#include "engine/resources/DataAssets.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/JsonRead.h"

namespace Engine {
namespace {

using nlohmann::json;

// Both callbacks must be for the same class, as the fill made by Register casts the object without
// a check.
struct RecordType {
    std::function<std::shared_ptr<ScriptableObject>()> make;
    std::function<void(ScriptableObject&, const json&)> fill;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, RecordType> types;
};

Registry& Types() {
    // Built on first use, so types can be registered during static initialisation in any order.
    static Registry registry;
    return registry;
}

RecordType Find(const std::string& typeName) {
    std::lock_guard lock(Types().mutex);
    auto it = Types().types.find(typeName);
    if (it == Types().types.end()) {
        throw std::runtime_error("the data asset type '" + typeName + "' is not registered");
    }
    // Returns a copy so the callbacks run after the lock is gone; a fill that loads another data
    // asset comes back here, and the mutex is not recursive.
    return it->second;
}

std::string TypeOf(const json& data) {
    if (!data.is_object()) {
        throw std::runtime_error("a data asset is a JSON object");
    }
    auto type = data.find("type");
    if (type == data.end() || !type->is_string()) {
        throw std::runtime_error("the data asset has no \"type\"");
    }
    return type->get<std::string>();
}

} // namespace

void DataAssets::AddType(const std::string& typeName, Make make, Fill fill) {
    std::lock_guard lock(Types().mutex);
    // Registering a name again replaces its callbacks.
    Types().types[typeName] = RecordType{std::move(make), std::move(fill)};
}

bool DataAssets::IsRegistered(const std::string& typeName) {
    std::lock_guard lock(Types().mutex);
    return Types().types.count(typeName) != 0;
}

std::shared_ptr<ScriptableObject> DataAssets::FromJson(const json& data, const std::string& name) {
    RecordType type = Find(TypeOf(data));
    auto asset = type.make();
    // Named before filling, so the field reader can already use the name.
    asset->SetName(name);
    type.fill(*asset, data);
    return asset;
}

AssetReader DataAssets::Reader() {
    return [](const AssetFile& file) -> AssetFactory {
        std::ifstream in(file.file, std::ios::binary);
        if (!in) {
            throw std::runtime_error("the file cannot be opened");
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (JsonNestsTooDeep(text, true)) {
            throw std::runtime_error("the data asset " + JsonTooDeepReason());
        }
        // The flags turn exceptions off and allow comments; bad text gives a discarded value.
        auto data = std::make_shared<json>(json::parse(text, nullptr, false, true));
        if (data->is_discarded()) {
            throw std::runtime_error("the data asset is not valid JSON");
        }
        // Called only for its exceptions, so a missing "type" fails in this step; an unregistered
        // one fails later, in FromJson.
        TypeOf(*data);
        return [data, name = file.file.stem().string()]() -> std::shared_ptr<Object> { return FromJson(*data, name); };
    };
}

} // namespace Engine
