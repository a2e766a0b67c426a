#pragma once

namespace ORVANE::Data {

// The background of the gameplay scene; an index into its background images.
enum class LevelBackGroundType : int {
    Normal = 0,
    Hyper = 1,
};

} // namespace ORVANE::Data
