/*
 * Converts the preference store's body to encrypted bytes and back, and derives the name, times
 * and texts that go with such a record. BuildPayload and ReadPayload mirror each other: JSON,
 * cipher, raw bytes, and the same way back. Summary takes its time from ModifiedTime, so the shown
 * text and the record's time share one 8-hour shift. Nothing is kept between calls; a payload that
 * fails a step of reading ends as an empty optional.
 */
#include "online/cloudsave/CloudSaveRecord.h"

#include <cstdio>

#include "online/OrvNetworkUtility.h"
#include "services/global/GameManager.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Network {
namespace {

using Utils::Tools::StringEncryptor;
using Utils::Tools::UnicodeText;

constexpr std::int64_t kEightHoursMs = 8LL * 3600 * 1000;

// "M/d/yyyy h:mm:ss AM|PM" of a time's "yyyy-MM-ddTHH:mm:ss" text.
std::string EnglishDateTime(const OrvNetworkUtility::DateTime& time) {
    const std::string text = time.ToString();
    // The zeros stand if the text does not parse; the result would then read "0/0/0 12:00:00 AM".
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    // Hours 0 and 12 both show as 12: 0 gives "12 AM", 12 gives "12 PM", 13 gives "1 PM".
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char out[64];
    std::snprintf(out, sizeof out, "%d/%d/%d %d:%02d:%02d %s", month, day, year, hour12, minute, second,
                  hour < 12 ? "AM" : "PM");
    return out;
}

} // namespace

std::string CloudSaveRecord::Name(std::int64_t lastSaveTimestamp, const std::string& deviceModel,
                                  const std::string& objectId) {
    return std::string(NamePrefix) + "_" + std::to_string(lastSaveTimestamp) + "_" + deviceModel + "_" + objectId;
}

std::string CloudSaveRecord::DeviceOfName(const std::string& name) {
    const std::size_t first = name.find('_');
    const std::size_t second = first == std::string::npos ? std::string::npos : name.find('_', first + 1);
    if (second == std::string::npos) {
        return "";
    }
    const std::size_t last = name.rfind('_');
    if (last == second) {
        return name.substr(second + 1); // "OrvPrefs_<time>_<model>"
    }
    // For "OrvPrefs_5_A_B_C_id" second is 10 and last is 16, so five characters from 11 give
    // "A_B_C". An object id holding "_" would leave its first part in the model.
    return name.substr(second + 1, last - second - 1);
}

std::int64_t CloudSaveRecord::ModifiedTime(std::int64_t lastSaveTimestamp) {
    const OrvNetworkUtility::DateTime time = OrvNetworkUtility::ConvertUtc13(lastSaveTimestamp);
    // The range check of the conversion comes before the addition, so a huge time stamp throws
    // instead of overflowing.
    return OrvNetworkUtility::ToUtc13(OrvNetworkUtility::DateTime(time.Ticks())) + kEightHoursMs;
}

std::string CloudSaveRecord::Summary(std::int64_t lastSaveTimestamp, const std::string& deviceModel,
                                     const std::string& accountName) {
    const OrvNetworkUtility::DateTime saved = OrvNetworkUtility::ConvertUtc13(ModifiedTime(lastSaveTimestamp));
    return "GameSave at " + EnglishDateTime(saved) + " from " + deviceModel + " by " + accountName;
}

std::string CloudSaveRecord::FileName(const std::string& name) {
    return Global::GameManager::IsInternationalBuild() && Global::GameManager::IsIOSBuild() ? std::string(NamePrefix)
                                                                                            : name;
}

std::string CloudSaveRecord::BuildPayload(const Global::OrvPrefsData& data) {
    // Encrypt yields Base64; decoding it stores the bare cipher bytes.
    return StringEncryptor::FromBase64(StringEncryptor::Encrypt(data.ToJson()));
}

std::optional<Global::OrvPrefsData> CloudSaveRecord::ReadPayload(std::string_view bytes) {
    // TryDecrypt takes Base64, so the raw bytes are encoded again first. Empty bytes give empty
    // text and stop at the next check.
    const std::string base64 = StringEncryptor::ToBase64(bytes);
    if (UnicodeText::IsNullOrWhiteSpace(base64)) {
        return std::nullopt;
    }
    std::string json;
    if (!StringEncryptor::TryDecrypt(base64, json) || UnicodeText::IsNullOrWhiteSpace(json)) {
        return std::nullopt;
    }
    Global::OrvPrefsData body;
    try {
        if (!Global::OrvPrefsData::FromJson(json, body)) {
            return std::nullopt;
        }
        // Both results are dropped: the calls are made for their exceptions, so that a body which
        // would throw later, when its time or best results are used, is refused here.
        OrvNetworkUtility::ConvertUtc13(body.LastSaveTimestamp);
        Global::OrvPrefs::GetComboStatesCount(body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return body;
}

} // namespace ORVANE::Network
