/*
 * Checks how a version code is read from a table of the local service: which row and column count,
 * and which values are accepted. Put adds a row with a chosen update time, and Read steps the host
 * until the answer is in. A value that cannot be used, an absent table and a stopped service come
 * back as -1.
 */
#include <gtest/gtest.h>

#include "engine/testing/EngineFixture.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/LocalPlatformSettings.h"

using ORVANE::Network::TapTap::OrvNetworkTap;
using ORVANE::Tools::Platform::Testing::LocalPlatform;

namespace {

class VersionCodeTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        ORVANE::Network::Testing::UsePlatform(platform);
        OrvNetworkTap::InitCloudStorageShared();
    }
    int Read(const std::string& table = "LatestVersionCode") {
        const auto task = OrvNetworkTap::GetVersionCodeAsync(table);
        EXPECT_TRUE(ORVANE::Network::Testing::RunUntil(host, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    void Put(const std::string& table, const std::string& updatedAt, const std::string& column) {
        ASSERT_EQ(platform.Admin({"table", "put", table, "--updated-at", updatedAt, column}), 0);
    }

    // As a member, the service exists before SetUp asks for its URL.
    LocalPlatform platform;
};

TEST_F(VersionCodeTest, TheNewestRowsColumnForThisBuildIsTheCodeWithinItsRange) {
    EXPECT_EQ(OrvNetworkTap::VersionColumn(), "taptap_cn");
    struct Case {
        const char* value;
        int code;
    };
    int table = 0;
    // Codes from 1000800 to 9999999 are accepted, both ends included. A quoted number is text and
    // is refused, as are a fraction and null; 4294967296 is 2 to the power 32, too large for a
    // 32-bit int.
    for (const Case& c : {Case{"1000799", -1}, Case{"1000800", 1000800}, Case{"9999999", 9999999}, Case{"10000000", -1},
                          Case{"0", -1}, Case{"-1000800", -1}, Case{"\"1000900\"", -1}, Case{"1000900.5", -1},
                          Case{"null", -1}, Case{"4294967296", -1}}) {
        // Each value gets a table of its own, so a row from an earlier case cannot supply the
        // answer.
        const std::string name = "Codes" + std::to_string(table++);
        Put(name, "1", std::string("taptap_cn=") + c.value);
        EXPECT_EQ(Read(name), c.code) << c.value;
    }
}

TEST_F(VersionCodeTest, OnlyTheNewestRowCountsAndEqualTimesTakeTheLaterRow) {
    Put("LatestVersionCode", "200", "taptap_cn=1000900");
    // This row is added later and has the higher code, but its time 100 is before 200, so it must
    // not win.
    Put("LatestVersionCode", "100", "taptap_cn=1001000");
    EXPECT_EQ(Read(), 1000900);
    Put("LatestVersionCode", "200", "taptap_cn=1000950");
    EXPECT_EQ(Read(), 1000950);
    // The newest row without this build's column: an older valid row does not help.
    Put("LatestVersionCode", "300", "ios_cn=1002000");
    EXPECT_EQ(Read(), -1);
    EXPECT_TRUE(log.ContainsError("taptap_cn"));
}

TEST_F(VersionCodeTest, NoTableNoServiceAndNoSetUpGiveMinusOne) {
    // Nothing was put in this table.
    EXPECT_EQ(Read("MinimumVersionCode"), -1);
    platform.Stop();
    EXPECT_EQ(Read(), -1);
    EXPECT_TRUE(log.ContainsError("LatestVersionCode"));
}

} // namespace
