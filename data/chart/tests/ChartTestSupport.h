#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/chart/ChartData.h"
#include "data/chart/ChartUtility.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"

namespace ChartTest {

inline std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(ORVANE_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a current-format chart written with plain digits, through the stored form.
inline std::unique_ptr<ORVANE::Data::ChartData> ReadPlain(const std::string& text) {
    return ORVANE::Utils::ChartUtility::ReadChart(ORVANE::Utils::ChartUtility::EncodeChartKeyword(text));
}

// The encryptor's settings for tests.
inline void UseTestKey() {
    Engine::Config::Set("StringKey", "0123456789abcdef");
    Engine::Config::Set("StringIV", "fedcba9876543210");
}

// Expects a rejected chart: no result, and exactly the reader's error line followed by the exception naming the
// reason.
inline void ExpectRejected(const std::unique_ptr<ORVANE::Data::ChartData>& chart, const Engine::LogCapture& log,
                           const std::string& reason) {
    EXPECT_EQ(chart, nullptr);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, Engine::LogType::Error);
    EXPECT_EQ(entries[0].message, "谱面读取出现错误");
    EXPECT_EQ(entries[1].type, Engine::LogType::Exception);
    EXPECT_NE(entries[1].message.find(reason), std::string::npos) << entries[1].message;
}

} // namespace ChartTest
