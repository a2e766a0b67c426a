/*
 * Checks that StringKey, a text paired with its hash, gives consistent answers through equality,
 * conversions and use in a hash container.
 */
#include "common/data/StringKey.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>
#include <unordered_set>

using Tolvex::Common::Data::StringKey;

TEST(StringKeyTest, EqualTextsMakeEqualKeys) {
    // The C string and std::string constructors must produce the same hash for the same text.
    StringKey a("score"), b(std::string("score"));
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(static_cast<int32_t>(a), a.GetHashCode());
    EXPECT_EQ(static_cast<std::string>(a), "score");
}

TEST(StringKeyTest, DifferentTextsDiffer) {
    StringKey a = std::string("alpha"), b = std::string("beta");
    // This holds for these two texts; a 32-bit hash cannot differ for every pair.
    EXPECT_NE(a.Hash(), b.Hash());
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
}

TEST(StringKeyTest, EmptyNameIsValid) {
    StringKey a(""), b(std::string{});
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.Name(), "");
}

TEST(StringKeyTest, NullNameIsRejected) {
    const char* missing = nullptr;
    EXPECT_THROW(StringKey{missing}, Engine::NullReferenceException);
}

TEST(StringKeyTest, ServesAsAHashKey) {
    // The repeated "a" is dropped only if std::hash and == agree on equal texts.
    std::unordered_set<StringKey> keys{StringKey("a"), StringKey("b"), StringKey("a")};
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys.contains(StringKey("b")));
}
