#pragma once

namespace ORVANE::Data {

// One row of a character level table (the same shape as MirrorLevelConfig).
struct CharacterLevelConfig {
    int expBegin = 0;
    int fluidiumRewards = 0;
};

} // namespace ORVANE::Data
