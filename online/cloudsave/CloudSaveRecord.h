#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/global/OrvPrefsData.h"

namespace ORVANE::Network {

// The cloud copy of the preference store: how its record is named and described, and its payload (the store body's
// JSON, encrypted as the store encrypts it, kept as the raw cipher bytes rather than Base64). Stateless.
class CloudSaveRecord {
public:
    // Records of the store are named "OrvPrefs" + anything; others are not the game's.
    static constexpr std::string_view NamePrefix = "OrvPrefs";

    // "OrvPrefs_<LastSaveTimestamp>_<device model>_<object id>".
    static std::string Name(std::int64_t lastSaveTimestamp, const std::string& deviceModel,
                            const std::string& objectId);
    // The device model written in a record name: the text between the "_" after the time stamp and the last "_"
    // (a model may hold "_"); for a name of three pieces its third, else "".
    static std::string DeviceOfName(const std::string& name);
    // The save time of a body: its time stamp plus 8 hours, as ms of a UTC time. Throws for a time stamp outside
    // the date-time range.
    static std::int64_t ModifiedTime(std::int64_t lastSaveTimestamp);
    // "GameSave at <save time as M/d/yyyy h:mm:ss AM|PM> from <device> by <account name>".
    static std::string Summary(std::int64_t lastSaveTimestamp, const std::string& deviceModel,
                               const std::string& accountName);
    // The attached file's name: the record name, or "OrvPrefs" in the international build for Apple's phones.
    static std::string FileName(const std::string& name);

    // The payload of a body.
    static std::string BuildPayload(const Global::OrvPrefsData& data);
    // The body of a payload, or nothing when it does not decrypt, does not read as a body, holds a save time
    // outside the date-time range or best results that cannot be counted.
    static std::optional<Global::OrvPrefsData> ReadPayload(std::string_view bytes);
};

} // namespace ORVANE::Network
