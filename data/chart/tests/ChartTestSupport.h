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

// Reads a text with the pure reader.
inline ORVANE::Utils::ChartReadResult Read(const std::string& text,
                                           const ORVANE::Utils::ChartReadOptions& options = {}) {
    return ORVANE::Utils::ChartUtility::Read(text, options);
}

// Reads a current-format chart written with plain digits, through the stored form.
inline ORVANE::Utils::ChartReadResult ReadPlainResult(const std::string& text,
                                                      const ORVANE::Utils::ChartReadOptions& options = {}) {
    return Read(ORVANE::Utils::ChartUtility::EncodeChartKeyword(text), options);
}
inline std::unique_ptr<ORVANE::Data::ChartData> ReadPlain(const std::string& text,
                                                          const ORVANE::Utils::ChartReadOptions& options = {}) {
    return ReadPlainResult(text, options).Chart;
}

// The encryptor's settings for tests.
inline void UseTestKey() {
    Engine::Config::Set("StringKey", "0123456789abcdef");
    Engine::Config::Set("StringIV", "fedcba9876543210");
}

// Expects a rejected chart from the pure reader: no chart, and a failure naming the reason.
inline void ExpectRejected(const ORVANE::Utils::ChartReadResult& result, const std::string& reason) {
    EXPECT_EQ(result.Chart, nullptr);
    ASSERT_TRUE(result.Failure.has_value());
    EXPECT_NE(result.Failure->Message.find(reason), std::string::npos) << result.Failure->Message;
}

// Expects a chart rejected by the game's entry: no result, and exactly the reader's error line followed by the
// exception naming the reason.
inline void ExpectLoggedRejection(const std::unique_ptr<ORVANE::Data::ChartData>& chart, const Engine::LogCapture& log,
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
