/*
 * Checks that a LogCapture records the messages logged during its lifetime, in order and with
 * their level, and that captures can overlap.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Debug.h"

using namespace Engine;

TEST(DebugTest, CaptureSeesEveryLevelInOrder) {
    LogCapture capture;
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    Debug::LogException(std::runtime_error("four"));
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[1].message, "two");
    EXPECT_EQ(entries[2].type, LogType::Error);
    EXPECT_EQ(entries[3].type, LogType::Exception);
    // An exception counts as an error here, but a plain log message doesn't.
    EXPECT_TRUE(capture.ContainsError("four"));
    EXPECT_FALSE(capture.ContainsError("one"));
}

TEST(DebugTest, CaptureStopsWhenDestroyed) {
    auto outer = std::make_unique<LogCapture>();
    {
        LogCapture inner;
        Debug::Log("seen by both");
        EXPECT_EQ(inner.Count(LogType::Log), 1u);
    }
    Debug::Log("seen by outer");
    // Both messages: ending the inner capture must leave the outer one attached.
    EXPECT_EQ(outer->Count(LogType::Log), 2u);
}
