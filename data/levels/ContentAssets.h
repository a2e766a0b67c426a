#pragma once

namespace ORVANE::Data::DataAssets {

// The record types of the game's data assets and their field readers. Every record type registers all of them on
// its first load, so a folder holding assets of several types (as "Levels/") loads without unknown types. Each field
// is required and of its kind; a missing or mistyped field fails the load with an error naming the asset's path and
// the field.
class ContentAssets {
public:
    static void RegisterAll();
};

} // namespace ORVANE::Data::DataAssets
