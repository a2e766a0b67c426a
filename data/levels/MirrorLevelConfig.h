#pragma once

namespace ORVANE::Data {

// One row of the player-level table; the row's position is the level number.
struct MirrorLevelConfig {
    int expBegin = 0;        // total experience at which the level begins
    int fluidiumRewards = 0; // Fluidium paid when the player reaches the level
};

} // namespace ORVANE::Data
