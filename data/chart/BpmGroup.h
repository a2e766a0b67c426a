#pragma once

namespace ORVANE::Data {

// One tempo section of a chart.
class BpmGroup {
public:
    float TargetBpm = 0;  // beats per minute of the section
    float ChangeBeat = 0; // beat at which the section starts
    float Duration = 0;   // song seconds at which the section starts (filled by GameplayUtility::Init)

    // 0 for the same group, 1 against none, else by ChangeBeat (NaN before every number).
    int CompareTo(const BpmGroup* other) const;
    int CompareTo(const BpmGroup& other) const { return CompareTo(&other); }
};

} // namespace ORVANE::Data
