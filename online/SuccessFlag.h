#pragma once

#include <utility>

namespace ORVANE::Network {

// The result of an online operation: whether it produced a usable result, and that result (T's default value when
// it did not).
template <class T> struct SuccessFlag {
    bool Success = false;
    T Target{};

    SuccessFlag() = default;
    explicit SuccessFlag(bool success) : Success(success) {}
    SuccessFlag(bool success, T target) : Success(success), Target(std::move(target)) {}
};

} // namespace ORVANE::Network
