#include "common/tools/DebugLogHistory.h"
#include "common/tools/FileListAttribute.h"
#include "common/tools/HelpBoxAttribute.h"

#include <gtest/gtest.h>

using namespace Tolvex::Common::Tools;

TEST(FileListAttributeTest, DefaultsWithoutSettings) {
    FileListAttribute attribute;
    EXPECT_EQ(attribute.RootPath, "Assets/");
    EXPECT_TRUE(attribute.UseRelativePath);
    EXPECT_TRUE(attribute.ExtensionNames.empty());
    EXPECT_EQ(attribute.MaxResults, 100);
}

TEST(HelpBoxAttributeTest, KeepsTextAndType) {
    HelpBoxAttribute attribute("Beware", HelpBoxMessageType::Warning);
    EXPECT_EQ(attribute.Text(), "Beware");
    EXPECT_EQ(attribute.MessageType(), HelpBoxMessageType::Warning);
    EXPECT_EQ(static_cast<int>(HelpBoxMessageType::Error), 3);
}

TEST(DebugLogHistoryTest, OperationsDoNothing) {
    DebugLogHistory::PushHistory("key", "text");
    DebugLogHistory::ClearHistory("key");
    SUCCEED();
}
