#pragma once

#include <cstdint>

namespace ORVANE::Language {

// The five display languages; the values are stored in the preference store.
enum class LanguageType : std::int32_t {
    SimChinese = 0,
    TradChinese = 10,
    English = 20,
    Japanese = 30,
    Korean = 40,
};

} // namespace ORVANE::Language
