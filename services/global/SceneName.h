#pragma once

#include <optional>
#include <string>

namespace ORVANE::Global {

// The target of a screen change: the engine scene to load plus, for the hub scene, the panel state. Two scene names
// are equal when their scene names are; the state is ignored.
struct SceneName {
    std::string Name;
    std::optional<std::string> State;

    SceneName() = default;
    explicit SceneName(std::string name, std::optional<std::string> state = std::nullopt)
        : Name(std::move(name)), State(std::move(state)) {}

    bool Equals(const SceneName& other) const { return Name == other.Name; }
    bool operator==(const SceneName& other) const { return Equals(other); }
    const std::string& ToString() const { return Name; }
};

} // namespace ORVANE::Global
