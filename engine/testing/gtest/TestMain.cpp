// The main of every test executable: runs GoogleTest and resets the registered app-wide services after each test.
#include <gtest/gtest.h>

#include "engine/core/StaticReset.h"

namespace {

class ResetStaticsListener : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { Engine::StaticReset::ResetAll(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetStaticsListener);
    return RUN_ALL_TESTS();
}
