/*
 * Checks the defaults of the storyboard records and how they are read from JSON through nlohmann's
 * get. Fields missing from the JSON keep the defaults of a new record, and a null name reads as
 * absent. Integer fields refuse other kinds of value with a FormatException instead of converting
 * them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "data/chart/StoryboardConfig.h"
#include "engine/core/Exceptions.h"

using namespace ORVANE::Data;

TEST(StoryboardConfigTest, NewRecordsHaveTheirDefaults) {
    const StoryboardConfig config;
    EXPECT_EQ(config.ResourceType, StoryboardType::Picture);
    EXPECT_FALSE(config.ResourceName.has_value());
    EXPECT_FALSE(config.TextList.has_value());
    const StoryboardTextData text;
    EXPECT_EQ(text.Alignment, 1);
    EXPECT_EQ(text.Anchor, 4);
    EXPECT_EQ(text.CharSize, 1);
    EXPECT_EQ(text.RowSpacing, 1);
    EXPECT_EQ(text.TargetText, "");
}

TEST(StoryboardConfigTest, ReadsAnArrayByPropertyNames) {
    const auto json = nlohmann::json::parse(R"([
        {"ResourceType": 0, "ResourceName": "Clouds"},
        {"ResourceType": -1, "TextList": [{"Style": 3, "Anchor": 8, "CharSize": 1.5, "TargetText": "终"}]},
        {"ResourceName": null}
    ])");
    const auto configs = json.get<std::vector<StoryboardConfig>>();
    ASSERT_EQ(configs.size(), 3u);
    EXPECT_EQ(configs[0].ResourceName, "Clouds");
    EXPECT_FALSE(configs[0].TextList.has_value());
    EXPECT_EQ(configs[1].ResourceType, StoryboardType::Text);
    // The size check must stop the test on failure, because the next line takes element 0 of the
    // list.
    ASSERT_EQ(configs[1].TextList->size(), 1u);
    const StoryboardTextData& text = (*configs[1].TextList)[0];
    EXPECT_EQ(text.Style, 3);
    EXPECT_EQ(text.Anchor, 8);
    EXPECT_EQ(text.Alignment, 1);
    EXPECT_EQ(text.CharSize, 1.5f);
    EXPECT_EQ(text.TargetText, "终");
    EXPECT_FALSE(configs[2].ResourceName.has_value());
}

TEST(StoryboardConfigTest, IntegersMustBeIntegers) {
    // The three inputs are a fraction, 2^32, and a number in quotes. Cut down to 32 bits, 2^32
    // would turn into 0 and pass as a valid type.
    for (const char* text :
         {R"({"ResourceType": 1.5})", R"({"ResourceType": 4294967296})", R"({"ResourceType": "0"})"}) {
        EXPECT_THROW(nlohmann::json::parse(text).get<StoryboardConfig>(), Engine::FormatException) << text;
    }
}
