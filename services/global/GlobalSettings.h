#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace ORVANE::Global {

// The player's settings record: volumes, frame rate, hit sounds, per-output chart offsets, toggles, note speed,
// hit-effect size and audio buffer size. One cached record serves the whole run; it is stored under
// "Global_Settings" of the preference store only when SaveSettings is called.
class GlobalSettings {
public:
    float MusicVolume = 1;
    float HitSoundVolume = 1;
    float UIVolume = 1;
    int TargetFrameRate = 120;
    std::string ClickSoundResId = "Default";
    std::string DragSoundResId = "Default";
    std::string FlickSoundResId = "Default";
    int ChartOffsetLocalWired = 0;    // milliseconds, stored as "ChartOffset_TolAudio_Wired_1"
    int ChartOffsetLocalWireless = 0; // milliseconds, stored as "ChartOffset_TolAudio_Wireless_1"
    bool UsingWireless = false;       // selects which offset is current
    bool UsingHaptic = false;
    bool UsingNoteHighlight = true;
    float HitFxSize = 1;
    int DSPBufferSize = 256;

    // Fixed off in this edition: always false, assignments are ignored (still written to JSON, as false).
    bool UsingLowResolutionMode() const { return false; }
    void SetUsingLowResolutionMode(bool) {}
    bool UsingUIClickFX() const { return false; }
    void SetUsingUIClickFX(bool) {}

    // Note speed factor, clamped to 1.0 .. 1.5 on reading and on writing; a value that is not finite reads as 1.0.
    float GlobalNoteSpeed() const;
    void SetGlobalNoteSpeed(float value);

    // The current output's offset, truncated toward zero to a multiple of 10 ms and clamped to -500 .. 500. Writing
    // applies the same rule and changes only the current output's offset.
    int ChartOffsetMs() const;
    void SetChartOffsetMs(int value);

    bool operator==(const GlobalSettings&) const = default;

    // The cached record: loaded on first use from the preference store (a new record when none is stored, or when
    // the stored text is broken, which is logged); never absent.
    static GlobalSettings& CurrentSettings();
    // Makes `settings` the cached record and stores it as indented JSON, rewriting the store at once.
    static void SaveSettings(const GlobalSettings& settings);

private:
    float _globalNoteSpeed = 0;
};

// JSON form: the members above in order with their stored names. Reading assigns only the members present; a
// member of the wrong type keeps its value, with a warning.
void to_json(nlohmann::ordered_json& json, const GlobalSettings& settings);
void from_json(const nlohmann::ordered_json& json, GlobalSettings& settings);

} // namespace ORVANE::Global
