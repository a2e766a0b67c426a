/*
 * Pins down the depth limit of JSON parsing: 64 nested levels pass, 65 do not. Arrays builds texts
 * of an exact depth, which go first to the depth check alone and then through the two parse
 * functions, one returning a discarded value and the other throwing on bad text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonRead.h"

namespace Engine {
namespace {

std::string Arrays(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

TEST(JsonRead, NestingIsBoundedAtSixtyFourLevels) {
    EXPECT_FALSE(JsonNestsTooDeep(Arrays(64)));
    EXPECT_TRUE(JsonNestsTooDeep(Arrays(65)));
    // The object is a level too: 1 + 64 = 65.
    EXPECT_TRUE(JsonNestsTooDeep("{\"a\": " + Arrays(64) + "}"));
    // Siblings do not add up; the deepest paths are 1 + 63 and 1 + 1 + 62, both 64.
    EXPECT_FALSE(JsonNestsTooDeep("[" + Arrays(63) + ", " + Arrays(63) + ", {\"a\": " + Arrays(62) + "}]"));
    // A million levels are refused at the first level too many, without reading on.
    EXPECT_TRUE(JsonNestsTooDeep(std::string(1000000, '[')));
    // Brackets inside strings and comments nest nothing.
    EXPECT_FALSE(JsonNestsTooDeep("{\"" + std::string(100, '[') + "\": \"" + std::string(100, '{') + "\"}"));
    EXPECT_FALSE(JsonNestsTooDeep("// " + std::string(100, '[') + "\n{}", true));
    EXPECT_FALSE(
        JsonNestsTooDeep("/* " + std::string(100, '{') + " */ {\"a\": \"\\\" " + std::string(100, '[') + "\"}", true));
    // The two backslashes are one escaped backslash, so the string ends there and the arrays
    // count: 1 + 64 = 65.
    EXPECT_TRUE(JsonNestsTooDeep("/* */ {\"a\": \"\\\\\", \"b\": " + Arrays(64) + "}", true));
    // Text that is not JSON is left to its parse.
    EXPECT_FALSE(JsonNestsTooDeep("{\"a\": "));
    EXPECT_FALSE(JsonNestsTooDeep(""));
}

TEST(JsonRead, ParsingRefusesDeepTextAndQuotesNothingOfIt) {
    EXPECT_TRUE(ParseJsonOrDiscard(Arrays(65)).is_discarded());
    EXPECT_TRUE(ParseJsonOrDiscard("{\"SECRET\": ").is_discarded());
    EXPECT_EQ(ParseJsonOrDiscard("// note\n{\"a\": [1]}", true)["a"][0], 1);
    EXPECT_EQ(ParseJson<nlohmann::ordered_json>(Arrays(64)).dump(), Arrays(64));

    for (const std::string& text : {Arrays(65), std::string("{\"SECRET\": tru"), std::string("SECRET")}) {
        try {
            ParseJson<nlohmann::ordered_json>(text);
            ADD_FAILURE() << "parsed " << text.substr(0, 20);
        } catch (const nlohmann::ordered_json::parse_error& e) {
            // The message must not carry a piece of the input, neither the word nor the brackets.
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("[["), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace Engine
