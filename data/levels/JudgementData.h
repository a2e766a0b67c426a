#pragma once

#include "engine/math/Vector2.h"

namespace ORVANE::Data {

// The judgement windows: time windows in seconds (preciseRange <= greatRange <= blurRange, preciseRange <=
// missRange) and the space window of a touch in track-local units.
class JudgementData {
public:
    float preciseRange = 0;
    float greatRange = 0;
    float blurRange = 0;
    float missRange = 0;
    // x: margin accepted beyond the far end of the judge area; y: lowest accepted position (below the line when
    // negative). Old assets store it as "insideHeightRange".
    Engine::Vector2 heightRange;
    float judgeWidth = 0;       // half width of a track's inner touch area, before the track's judge scale
    float judgeWidthOffset = 0; // added to form the outer touch area

    float UpSideRange() const { return heightRange.x; }
    float DownSideRange() const { return heightRange.y; }
    float JudgeWidth() const { return judgeWidth; }
    float JudgeWidthOffset() const { return judgeWidthOffset; }
};

} // namespace ORVANE::Data
