/*
 * Holds the settings as one cached object, filled from the preference store on first use and
 * written back by SaveSettings. Loading goes through from_json, which starts from defaults and
 * overwrites just the members it can read, so partial or older text still yields complete
 * settings. The note speed and chart offset rules are applied in the accessors, on reading as well
 * as on writing.
 */
#include "services/global/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/JsonNumber.h"

namespace ORVANE::Global {
namespace {

constexpr const char* kKey = "Global_Settings";

// The reset function empties the cache, so the next CurrentSettings call reads the store again.
std::optional<GlobalSettings>& Cache() {
    static std::optional<GlobalSettings>& state = Engine::StaticReset::MakeState<std::optional<GlobalSettings>>(
        "ORVANE::Global::GlobalSettings", [](auto& s) { s.reset(); });
    return state;
}

// The note speed range; infinities and NaN (from a command line or an environment variable) read as the default.
float NoteSpeedRule(float value) {
    // The finite test must come first, because clamp would pass NaN through. A value of 1.7
    // becomes 1.5, and infinity becomes 1.0 rather than the upper limit.
    return std::isfinite(value) ? std::clamp(value, 1.0f, 1.5f) : 1.0f;
}

int OffsetRule(int value) {
    // Integer division drops the last digit toward zero: 47 gives 40, -47 gives -40, and 1234
    // gives 1230, then 500. Dividing first also keeps the product within the int range.
    return std::clamp(value / 10 * 10, -500, 500);
}

using Json = nlohmann::ordered_json;

void WrongType(const char* name) {
    Engine::Debug::LogWarning(std::string("GlobalSettings: the stored member \"") + name +
                              "\" has the wrong type; it keeps its default.");
}

// Each reader leaves `out` alone when the member is missing, and warns when it has the wrong type.
const Json* Member(const Json& json, const char* name) {
    // The result points into the given JSON, so it is valid only as long as that object is.
    const auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
}

std::optional<float> ReadFloat(const Json& json, const char* name) {
    const Json* v = Member(json, name);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (!v->is_number()) {
        WrongType(name);
        return std::nullopt;
    }
    return static_cast<float>(v->get<double>());
}

std::optional<int> ReadInt(const Json& json, const char* name) {
    const Json* v = Member(json, name);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (v->is_number()) {
        const double d = v->get<double>();
        // Accepts whole numbers written as fractions: 120.0 reads as 120, while 120.5 or
        // 3000000000 gets the warning. The range must be checked before the cast, since converting
        // an out-of-range double to int is undefined.
        if (d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
            return static_cast<int>(d);
        }
    }
    WrongType(name);
    return std::nullopt;
}

std::optional<bool> ReadBool(const Json& json, const char* name) {
    const Json* v = Member(json, name);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (!v->is_boolean()) {
        WrongType(name);
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::string> ReadString(const Json& json, const char* name) {
    const Json* v = Member(json, name);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        WrongType(name);
        return std::nullopt;
    }
    return v->get<std::string>();
}

// An empty value leaves the target as it was, which is how a missing or mistyped member keeps its
// default.
template <class T> void Assign(std::optional<T> value, T& out) {
    if (value) {
        out = std::move(*value);
    }
}

} // namespace

// The rule is needed on reading too: the field starts at 0, which reads as 1.0 until a speed is
// set.
float GlobalSettings::GlobalNoteSpeed() const {
    return NoteSpeedRule(_globalNoteSpeed);
}
void GlobalSettings::SetGlobalNoteSpeed(float value) {
    _globalNoteSpeed = NoteSpeedRule(value);
}

// The two fields are public and may hold values outside the rule, so it is applied here: a field
// of 47 reads as 40 but stays 47.
int GlobalSettings::ChartOffsetMs() const {
    return OffsetRule(UsingWireless ? ChartOffsetLocalWireless : ChartOffsetLocalWired);
}

// The conditional yields the chosen field itself, so the assignment writes to that field and
// leaves the other output's offset alone.
void GlobalSettings::SetChartOffsetMs(int value) {
    (UsingWireless ? ChartOffsetLocalWireless : ChartOffsetLocalWired) = OffsetRule(value);
}

GlobalSettings& GlobalSettings::CurrentSettings() {
    auto& cache = Cache();
    if (!cache) {
        const GlobalSettings fresh;
        try {
            cache = OrvPrefs::GetClass<GlobalSettings>(kKey, fresh);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("GlobalSettings: the stored settings could not be read (") + e.what() +
                                    "); the defaults are used.");
            // Caching the defaults ends the attempt, so later calls neither read the store nor log
            // again. The stored text is not rewritten here.
            cache = fresh;
        }
    }
    return *cache;
}

void GlobalSettings::SaveSettings(const GlobalSettings& settings) {
    auto& cache = Cache();
    // Passing the object CurrentSettings returned skips the copy onto itself. Another object is
    // copied into the cache, and references taken earlier then see the new values.
    if (!cache || &settings != &*cache) {
        cache = settings;
    }
    OrvPrefs::SetClass(kKey, *cache);
}

void to_json(Json& json, const GlobalSettings& s) {
    using Utils::Tools::JsonNumber;
    json = Json::object();
    json["MusicVolume"] = JsonNumber::FromFloat(s.MusicVolume);
    json["HitSoundVolume"] = JsonNumber::FromFloat(s.HitSoundVolume);
    json["UIVolume"] = JsonNumber::FromFloat(s.UIVolume);
    json["TargetFrameRate"] = s.TargetFrameRate;
    json["ClickSoundResId"] = s.ClickSoundResId;
    json["DragSoundResId"] = s.DragSoundResId;
    json["FlickSoundResId"] = s.FlickSoundResId;
    json["UsingLowResolutionMode"] = s.UsingLowResolutionMode();
    json["UsingUIClickFX"] = s.UsingUIClickFX();
    // Both offsets are written as the fields hold them, whichever output is in use, so switching
    // outputs loses neither.
    json["ChartOffset_TolAudio_Wired_1"] = s.ChartOffsetLocalWired;
    json["ChartOffset_TolAudio_Wireless_1"] = s.ChartOffsetLocalWireless;
    json["UsingWireless"] = s.UsingWireless;
    json["UsingHaptic"] = s.UsingHaptic;
    json["UsingNoteHighlight"] = s.UsingNoteHighlight;
    // Written through the accessor, so a speed that was never set is stored as 1.0 and not as the
    // field's initial 0.
    json["GlobalNoteSpeed"] = JsonNumber::FromFloat(s.GlobalNoteSpeed());
    json["HitFxSize"] = JsonNumber::FromFloat(s.HitFxSize);
    json["DSPBufferSize"] = s.DSPBufferSize;
}

void from_json(const Json& json, GlobalSettings& s) {
    if (!json.is_object()) {
        // Text that is not an object is refused as a whole, whereas a bad member costs just that
        // member.
        throw Engine::FormatException("GlobalSettings: the stored settings are not a JSON object.");
    }
    Assign(ReadFloat(json, "MusicVolume"), s.MusicVolume);
    Assign(ReadFloat(json, "HitSoundVolume"), s.HitSoundVolume);
    Assign(ReadFloat(json, "UIVolume"), s.UIVolume);
    Assign(ReadInt(json, "TargetFrameRate"), s.TargetFrameRate);
    Assign(ReadString(json, "ClickSoundResId"), s.ClickSoundResId);
    Assign(ReadString(json, "DragSoundResId"), s.DragSoundResId);
    Assign(ReadString(json, "FlickSoundResId"), s.FlickSoundResId);
    (void)ReadBool(json, "UsingLowResolutionMode"); // fixed off; read only to warn about a wrong type
    (void)ReadBool(json, "UsingUIClickFX");
    Assign(ReadInt(json, "ChartOffset_TolAudio_Wired_1"), s.ChartOffsetLocalWired);
    Assign(ReadInt(json, "ChartOffset_TolAudio_Wireless_1"), s.ChartOffsetLocalWireless);
    Assign(ReadBool(json, "UsingWireless"), s.UsingWireless);
    Assign(ReadBool(json, "UsingHaptic"), s.UsingHaptic);
    Assign(ReadBool(json, "UsingNoteHighlight"), s.UsingNoteHighlight);
    // Goes through the setter so the range holds from the start: a stored 2.0 becomes 1.5.
    if (const auto speed = ReadFloat(json, "GlobalNoteSpeed")) {
        s.SetGlobalNoteSpeed(*speed);
    }
    Assign(ReadFloat(json, "HitFxSize"), s.HitFxSize);
    Assign(ReadInt(json, "DSPBufferSize"), s.DSPBufferSize);
}

} // namespace ORVANE::Global
