/*
 * Checks the record helpers alone, with no platform or login: splitting and building names, the
 * shifted save time and its English text, and the payload in both directions. Most tests feed
 * fixed values and compare exact results, so a change of the stored format shows up here. The last
 * test walks ReadPayload through its ways to refuse.
 */
#include <gtest/gtest.h>

#include "engine/testing/EngineFixture.h"
#include "online/cloudsave/CloudSaveRecord.h"
#include "services/utils/tools/StringEncryptor.h"

using ORVANE::Global::OrvPrefsData;
using ORVANE::Network::CloudSaveRecord;
using ORVANE::Utils::Tools::StringEncryptor;

namespace {

class CloudSaveRecordTest : public Engine::Testing::EngineFixture {};

TEST_F(CloudSaveRecordTest, TheDeviceOfARecordNameLiesBetweenTheTimeStampAndTheLastUnderscore) {
    struct Case {
        const char* name;
        const char* device;
    };
    // The row with two underscores in a row has an empty model: the second underscore is at 22 and
    // the last at 23, which leaves a length of 0. Names with fewer than two underscores give "" as
    // well.
    const Case cases[] = {
        {"OrvPrefs_1700000000000_Desk_0123456789abcdef01234567", "Desk"},
        {"OrvPrefs_1700000000000_Desk_Tower_2_0123456789abcdef01234567", "Desk_Tower_2"},
        {"OrvPrefs_1700000000000__0123456789abcdef01234567", ""},
        {"OrvPrefs_1700000000000_Desk", "Desk"}, // three pieces: the third
        {"OrvPrefs_1700000000000", ""},
        {"OrvPrefs", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudSaveRecord::DeviceOfName(c.name), c.device) << c.name;
    }
    EXPECT_EQ(CloudSaveRecord::Name(1700000000000, "Desk_Tower", "abc"), "OrvPrefs_1700000000000_Desk_Tower_abc");
    // A model with underscores survives the round trip because the id "id" has none.
    EXPECT_EQ(CloudSaveRecord::DeviceOfName(CloudSaveRecord::Name(5, "A_B_C", "id")), "A_B_C");
}

TEST_F(CloudSaveRecordTest, TheSaveTimeIsEightHoursLaterAndTheSummaryReadsItInEnglish) {
    // 2023-11-14 22:13:20 UTC, +8 h: 2023-11-15 06:13:20.
    EXPECT_EQ(CloudSaveRecord::ModifiedTime(1700000000000), 1700000000000 + 8 * 3600 * 1000);
    EXPECT_EQ(CloudSaveRecord::Summary(1700000000000, "Desk", "Nova"),
              "GameSave at 11/15/2023 6:13:20 AM from Desk by Nova");
    // 20:00 UTC on the 14th becomes 4:00 on the 15th, so the shift must carry into the date. The
    // cases below cover the afternoon and both twelve o'clocks: 16:00 UTC turns into 12 AM of the
    // next day, 4:00 UTC into 12 PM.
    EXPECT_EQ(CloudSaveRecord::Summary(1699992000000, "Desk", "Nova"),
              "GameSave at 11/15/2023 4:00:00 AM from Desk by Nova");
    EXPECT_EQ(CloudSaveRecord::Summary(1700049600000, "Desk", "Nova"),
              "GameSave at 11/15/2023 8:00:00 PM from Desk by Nova");
    EXPECT_EQ(CloudSaveRecord::Summary(1700006400000, "D", "N"), "GameSave at 11/15/2023 8:00:00 AM from D by N");
    EXPECT_EQ(CloudSaveRecord::Summary(1699963200000, "D", "N"), "GameSave at 11/14/2023 8:00:00 PM from D by N");
    EXPECT_EQ(CloudSaveRecord::Summary(1699977600000, "D", "N"), "GameSave at 11/15/2023 12:00:00 AM from D by N");
    EXPECT_EQ(CloudSaveRecord::Summary(1700020800000, "D", "N"), "GameSave at 11/15/2023 12:00:00 PM from D by N");
    EXPECT_ANY_THROW(CloudSaveRecord::ModifiedTime(INT64_MAX));
}

TEST_F(CloudSaveRecordTest, ThePayloadIsTheStoresCipherAsRawBytesAndReadsBack) {
    OrvPrefsData data = OrvPrefsData::New();
    data.LastSaveDevice = "Desk";
    data.IntDict["coins"] = 7;
    data.StringDict["name"] = "Nova";
    const std::string payload = CloudSaveRecord::BuildPayload(data);
    // The right side encrypts a second time, so the comparison relies on equal text giving equal
    // cipher text.
    EXPECT_EQ(StringEncryptor::ToBase64(payload), StringEncryptor::Encrypt(data.ToJson()));
    // The cipher works in blocks of 16 bytes, so raw bytes come in whole blocks; Base64 text kept
    // by mistake would usually not.
    EXPECT_EQ(payload.size() % 16, 0u);
    const auto back = CloudSaveRecord::ReadPayload(payload);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, data);
}

TEST_F(CloudSaveRecordTest, APayloadThatCannotBeTrustedIsUnreadable) {
    OrvPrefsData outOfRange = OrvPrefsData::New();
    outOfRange.LastSaveTimestamp = 400000000000000000; // past the year 9999
    OrvPrefsData badBest = OrvPrefsData::New();
    // The store keeps its keys encrypted, so the key must be encrypted for the count to find the
    // entry; the plain value then fails to decrypt.
    badBest.StringDict[StringEncryptor::Encrypt("Best_Performances")] = "not a cipher";
    // Ordered by how far ReadPayload gets: no bytes, 29 bytes that are no whole blocks, three
    // texts that decrypt but do not read as a body, and two bodies that parse and fall at the time
    // and best-results checks.
    const std::string cases[] = {
        "",
        "not a cipher of sixteen bytes",
        StringEncryptor::FromBase64(StringEncryptor::Encrypt("not json")),
        StringEncryptor::FromBase64(StringEncryptor::Encrypt("null")),
        StringEncryptor::FromBase64(StringEncryptor::Encrypt("{\"IntDict\": 5}")),
        CloudSaveRecord::BuildPayload(outOfRange),
        CloudSaveRecord::BuildPayload(badBest),
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(CloudSaveRecord::ReadPayload(bytes).has_value()) << StringEncryptor::ToBase64(bytes);
    }
}

} // namespace
