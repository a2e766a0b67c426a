#pragma once

namespace ORVANE::Data::CustomTypes {

// The source of the mask keys of ObscuredInt: one uniform generator for the whole process, seeded on first use from
// a number drawn from a time-seeded generator. Not locked: keys are drawn on the main thread.
class ObscuredRandom {
public:
    // A key in [-2147483647, 2147483646]: neither end of the int range is ever drawn.
    static int NextInteger();
    // An int in [-8, 7].
    static int NextSingle();
    // True when a draw from {0, 1} gives 1.
    static bool NextBool();
};

} // namespace ORVANE::Data::CustomTypes
