/*
 * Reads typed values out of a JSON object and reports problems with the full path of the field.
 * Each getter looks its value up through Field, checks the JSON type and only then converts, so a
 * wrong type ends in a std::runtime_error from Fail. Object and Objects wrap nested objects in new
 * readers whose path extends the parent's, so a message can name a field such as "a.b[2].c".
 */
#include "data/levels/AssetFields.h"

#include <cstdint>
#include <stdexcept>

namespace ORVANE::Data {
namespace {

std::string Element(const std::string& array, std::size_t index) {
    return array + "[" + std::to_string(index) + "]";
}

std::string Kind(const nlohmann::json& value) {
    return std::string("a JSON ") + value.type_name();
}

} // namespace

// An empty path marks the root, which the message calls "the asset". Object and Objects test the
// type before they construct a child, so this check mainly serves readers built directly from
// JSON.
AssetFields::AssetFields(const nlohmann::json& object, std::string path) : _object(object), _path(std::move(path)) {
    if (!_object.is_object()) {
        throw std::runtime_error((_path.empty() ? std::string("the asset") : "field \"" + _path + "\"") +
                                 " is not a JSON object");
    }
}

std::string AssetFields::Name(const std::string& name) const {
    return _path.empty() ? name : _path + "." + name;
}

// Does not return. The getters rely on that: Field would otherwise dereference the end iterator,
// and the others would convert a value of the wrong type.
void AssetFields::Fail(const std::string& name, const std::string& problem) const {
    throw std::runtime_error("field \"" + Name(name) + "\" " + problem);
}

// A field that is present but null also counts, so a typed getter can still fail after this
// returns true.
bool AssetFields::Has(const char* name) const {
    return _object.contains(name);
}

const nlohmann::json& AssetFields::Field(const char* name) const {
    const auto it = _object.find(name);
    if (it == _object.end()) {
        Fail(name, "is missing");
    }
    return *it;
}

std::string AssetFields::String(const char* name) const {
    const auto& value = Field(name);
    if (!value.is_string()) {
        Fail(name, "is " + Kind(value) + ", not a string");
    }
    return value.get<std::string>();
}

int AssetFields::Int(const char* name) const {
    const auto& value = Field(name);
    // A number written as 1.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!value.is_number_integer()) {
        Fail(name, "is " + Kind(value) + ", not an integer");
    }
    // Reading into a wider type first lets a number such as 2147483648 be reported as out of range
    // instead of being changed by the cast to int.
    const auto number = value.get<long long>();
    if (number < INT32_MIN || number > INT32_MAX) {
        Fail(name, "is outside the 32-bit integer range");
    }
    return static_cast<int>(number);
}

float AssetFields::Float(const char* name) const {
    const auto& value = Field(name);
    // Integers are accepted too, so 3 reads as 3.0f; digits beyond float precision are rounded.
    if (!value.is_number()) {
        Fail(name, "is " + Kind(value) + ", not a number");
    }
    return value.get<float>();
}

bool AssetFields::Bool(const char* name) const {
    const auto& value = Field(name);
    if (!value.is_boolean()) {
        Fail(name, "is " + Kind(value) + ", not true or false");
    }
    return value.get<bool>();
}

Engine::Vector2 AssetFields::Vector2(const char* name) const {
    // Going through Object gives errors a path such as "size.x". Both x and y are required, and
    // other members are ignored.
    const AssetFields vector = Object(name);
    return {vector.Float("x"), vector.Float("y")};
}

AssetFields AssetFields::Object(const char* name) const {
    const auto& value = Field(name);
    if (!value.is_object()) {
        Fail(name, "is " + Kind(value) + ", not an object");
    }
    return AssetFields(value, Name(name));
}

// The result refers to the array inside the JSON tree and is not a copy; its elements are left for
// the caller to check.
const nlohmann::json& AssetFields::Array(const char* name) const {
    const auto& value = Field(name);
    if (!value.is_array()) {
        Fail(name, "is " + Kind(value) + ", not an array");
    }
    return value;
}

std::vector<AssetFields> AssetFields::Objects(const char* name) const {
    const auto& array = Array(name);
    std::vector<AssetFields> out;
    // The index becomes part of each child's path, so a fault inside the second element is
    // reported under "name[1]". The first element of a wrong type throws, so no partial list is
    // returned, and an empty array gives an empty list.
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_object()) {
            Fail(Element(name, i), "is " + Kind(array[i]) + ", not an object");
        }
        out.emplace_back(array[i], Name(Element(name, i)));
    }
    return out;
}

std::vector<std::string> AssetFields::Strings(const char* name) const {
    const auto& array = Array(name);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_string()) {
            Fail(Element(name, i), "is " + Kind(array[i]) + ", not a string");
        }
        out.push_back(array[i].get<std::string>());
    }
    return out;
}

std::vector<float> AssetFields::Floats(const char* name) const {
    const auto& array = Array(name);
    std::vector<float> out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        // As in Float, integers pass, and a list may mix them with fractions.
        if (!array[i].is_number()) {
            Fail(Element(name, i), "is " + Kind(array[i]) + ", not a number");
        }
        out.push_back(array[i].get<float>());
    }
    return out;
}

std::vector<int> AssetFields::Ints(const char* name) const {
    const auto& array = Array(name);
    std::vector<int> out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_number_integer()) {
            Fail(Element(name, i), "is " + Kind(array[i]) + ", not an integer");
        }
        out.push_back(array[i].get<int>());
    }
    return out;
}

} // namespace ORVANE::Data
