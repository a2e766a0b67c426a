#include "common/tools/DebugLogHistory.h"
#include "common/tools/HelpBoxAttribute.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

using namespace Tolvex::Common::Tools;

TEST(HelpBoxAttributeTest, KeepsTextAndType) {
    HelpBoxAttribute attribute("Beware", HelpBoxMessageType::Warning);
    EXPECT_EQ(attribute.Text(), "Beware");
    EXPECT_EQ(attribute.MessageType(), HelpBoxMessageType::Warning);
}

// Both operations are compiled away: they run in constant evaluation, and nothing reaches the log.
TEST(DebugLogHistoryTest, OperationsDoNothing) {
    static_assert((DebugLogHistory::PushHistory("key", "text"), DebugLogHistory::ClearHistory("key"), true));
    ::Engine::LogCapture log;
    DebugLogHistory::PushHistory("key", "text");
    DebugLogHistory::ClearHistory("key");
    EXPECT_TRUE(log.Entries().empty());
}
