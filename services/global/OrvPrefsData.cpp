/*
 * Converts the preference body to and from JSON text. Writing goes through WriteDict into an
 * ordered object; reading parses the whole text, checks each known member's type through ReadDict
 * and ReadValue, and ignores unknown members. A wrong type raises an exception naming the member,
 * and the entry if there is one, instead of being coerced or skipped. The result is handed over
 * only when everything was read.
 */
#include "services/global/OrvPrefsData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/JsonRead.h"
#include "online/OrvNetworkUtility.h"
#include "services/utils/tools/JsonNumber.h"

namespace ORVANE::Global {
namespace {

// Written in a fixed member order; read into the sorted dictionaries, where the order does not matter (and a sorted
// object finds each key without a linear search).
using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;

std::int64_t NowMilliseconds() {
    return Network::OrvNetworkUtility::ToUtc13(Tolvex::Common::Data::DateTime::UtcNow());
}

[[noreturn]] void WrongType(std::string_view member, std::string_view key = {}) {
    std::string message = "OrvPrefsData: member " + std::string(member);
    if (!key.empty()) {
        message += " entry \"" + std::string(key) + "\"";
    }
    throw Engine::FormatException(message + " has the wrong type.");
}

// Picks the check by the dictionary's value type at compile time. A null entry is accepted for
// floats only; for bool, int and string it is a wrong type.
template <class T> T ReadValue(const ReadJson& v, std::string_view member, std::string_view key) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) {
            WrongType(member, key);
        }
        return v.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (v.is_number_integer()) {
            const auto wide = v.get<std::int64_t>();
            // Must be tested on the unsigned value: 18446744073709551615 converted to a signed
            // 64-bit integer becomes -1, which would pass the range check below.
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
                WrongType(member, key);
            }
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
                WrongType(member, key);
            }
            return static_cast<int>(wide);
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // Whole numbers written with a fraction are accepted, others are not: 3.0 gives 3,
            // while 3.5 falls through to WrongType.
            if (d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
                return static_cast<int>(d);
            }
        }
        WrongType(member, key);
    } else if constexpr (std::is_same_v<T, float>) {
        if (v.is_null()) {
            // JSON has no notation for NaN, so null stands for it here.
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (!v.is_number()) {
            WrongType(member, key);
        }
        return static_cast<float>(v.get<double>());
    } else {
        if (!v.is_string()) {
            WrongType(member, key);
        }
        return v.get<std::string>();
    }
}

// Clears `out` first, so an absent or null member gives an empty dictionary, never leftovers.
template <class T> void ReadDict(const ReadJson& body, const char* member, std::map<std::string, T>& out) {
    out.clear();
    const auto it = body.find(member);
    if (it == body.end() || it->is_null()) {
        return;
    }
    if (!it->is_object()) {
        WrongType(member);
    }
    for (const auto& [key, value] : it->items()) {
        out[key] = ReadValue<T>(value, member, key);
    }
}

// The keys of a map are sorted and unique already: appended as they come (an ordered object's own insert searches
// its keys one by one).
template <class T> Json WriteDict(const std::map<std::string, T>& dict) {
    Json out = Json::object();
    // Refers to the object inside `out`, so entries appended here are already part of the returned
    // value.
    auto& object = out.get_ref<Json::object_t&>();
    object.reserve(dict.size());
    for (const auto& [key, value] : dict) {
        if constexpr (std::is_same_v<T, float>) {
            object.emplace_back(key, Utils::Tools::JsonNumber::FromFloat(value));
        } else {
            object.emplace_back(key, Json(value));
        }
    }
    return out;
}

} // namespace

// The device stays empty here; OrvPrefs fills it in when it writes the body.
OrvPrefsData OrvPrefsData::New() {
    OrvPrefsData data;
    data.LastSaveTimestamp = NowMilliseconds();
    return data;
}

std::string OrvPrefsData::ToJson() const {
    Json body = Json::object();
    body["LastSaveTimestamp"] = LastSaveTimestamp;
    body["LastSaveDevice"] = LastSaveDevice;
    body["IntDict"] = WriteDict(IntDict);
    body["BoolDict"] = WriteDict(BoolDict);
    body["FloatDict"] = WriteDict(FloatDict);
    body["StringDict"] = WriteDict(StringDict);
    body["JsonDict"] = WriteDict(JsonDict);
    // An indent of -1 gives one compact line. With `replace`, invalid UTF-8 in a string becomes
    // the replacement character; the default handler would throw and the save would fail.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// `out` is left untouched when this returns false or throws.
bool OrvPrefsData::FromJson(std::string_view json, OrvPrefsData& out) {
    const ReadJson body = Engine::ParseJson<ReadJson>(json);
    if (body.is_null()) {
        return false;
    }
    if (!body.is_object()) {
        throw Engine::FormatException("OrvPrefsData: the body is not a JSON object.");
    }
    // Starting from a new body means a text without a timestamp gets the current time, not 0.
    OrvPrefsData data = New();
    if (const auto it = body.find("LastSaveTimestamp"); it != body.end() && !it->is_null()) {
        if (!it->is_number_integer()) {
            WrongType("LastSaveTimestamp");
        }
        data.LastSaveTimestamp = it->get<std::int64_t>();
    }
    if (const auto it = body.find("LastSaveDevice"); it != body.end() && !it->is_null()) {
        if (!it->is_string()) {
            WrongType("LastSaveDevice");
        }
        data.LastSaveDevice = it->get<std::string>();
    }
    ReadDict(body, "IntDict", data.IntDict);
    ReadDict(body, "BoolDict", data.BoolDict);
    ReadDict(body, "FloatDict", data.FloatDict);
    ReadDict(body, "StringDict", data.StringDict);
    ReadDict(body, "JsonDict", data.JsonDict);
    // Assigned last, after every member was read, so the caller never sees a partly filled body.
    out = std::move(data);
    return true;
}

} // namespace ORVANE::Global
