/*
 * Checks that CurrentVolumes builds a fresh table on each call, so erasing from one result leaves
 * the data alone, and that it throws when two entries share a name.
 */
#include <gtest/gtest.h>

#include "data/levels/VibrationData.h"
#include "engine/core/Exceptions.h"

using ORVANE::Data::HapticVolume;
using ORVANE::Data::VibrationData;

TEST(VibrationDataTest, CurrentVolumesIsANewTableAndRejectsRepeatedKeys) {
    VibrationData data;
    data.volumes = {HapticVolume("Click", 0.5f, 0.5f, 0.02f), HapticVolume("Drag", 0.2f, 0.1f, 0.01f)};
    auto table = data.CurrentVolumes();
    EXPECT_EQ(table.size(), 2u);
    table.erase("Click");
    EXPECT_EQ(data.CurrentVolumes().size(), 2u);
    data.volumes.push_back(HapticVolume("Click", 1, 1, 1));
    EXPECT_THROW(data.CurrentVolumes(), Engine::ArgumentException);
}
