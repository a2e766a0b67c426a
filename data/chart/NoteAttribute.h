#pragma once

namespace ORVANE::Data {

// Flags of a note. Other bits are stored as read and ignored.
enum class NoteAttribute : int {
    None = 0,
    IsFake = 1,        // shown but not judged
    IsNoHitSound = 2,  // no hit sound
    IsNoHitEffect = 4, // no hit effect
};

constexpr NoteAttribute operator|(NoteAttribute a, NoteAttribute b) {
    return static_cast<NoteAttribute>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr NoteAttribute operator&(NoteAttribute a, NoteAttribute b) {
    return static_cast<NoteAttribute>(static_cast<int>(a) & static_cast<int>(b));
}
// True when every bit of `flag` is set in `value`.
constexpr bool HasFlag(NoteAttribute value, NoteAttribute flag) {
    return (value & flag) == flag;
}

} // namespace ORVANE::Data
