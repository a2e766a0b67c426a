#pragma once

#include <vector>

namespace ORVANE::Data {

// The rewards of a result: Prism per integer difficulty value, its rate per grade (0 to 7) and experience per grade.
struct ResultRewardConfig {
    struct RewardsPair {
        int firstRewards = 0;    // added on the first play of a level and difficulty
        int continueRewards = 0; // paid on every play
    };

    std::vector<RewardsPair> prismRewardsList; // indexed by the integer part of a difficulty value
    std::vector<float> prismRewardsRate;       // indexed by grade, 8 entries
    std::vector<RewardsPair> expRewardsList;   // indexed by grade, 8 entries
};

} // namespace ORVANE::Data
