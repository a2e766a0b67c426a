#pragma once

#include <string>

namespace ORVANE::Network {

// One redeemed gift item: "N_" + a currency name ("Prism", "Fluidium", "Exp") with an amount, or "A_" + an avatar
// id (the amount is then unused).
struct OrvGiftContent {
    std::string Name;
    int Number = 0;
};

} // namespace ORVANE::Network
