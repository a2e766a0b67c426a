/*
 * Works out one horizontal inset and cuts it from both sides of the screen. GetNowSafeArea feeds
 * Compute with the cached device model and the current screen values, while Compute itself depends
 * on its arguments alone and so can be called for other devices.
 */
#include "ui/components/SafeAreaUtility.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/StaticReset.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

// A decimal integer as the platform's integer parsing reads it: white space around it and a sign allowed.
std::optional<int> ReadInteger(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative char values, which bytes above 127
    // can be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Requiring digits throughout rejects a lone sign, an empty text and a slice such as "9,".
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

struct ModelState {
    std::optional<std::string> model;
};

ModelState& State() {
    static ModelState& state =
        Engine::StaticReset::MakeState<ModelState>("ORVANE::GameUI::Global::Components::SafeAreaUtility");
    return state;
}

} // namespace

const std::string& SafeAreaUtility::DeviceModel() {
    ModelState& state = State();
    // The optional tells "not read yet" from a model that was read as an empty string, so an empty
    // result is not read again.
    if (!state.model) {
        state.model = Engine::SystemInfo::deviceModel();
    }
    return *state.model;
}

Engine::Rect SafeAreaUtility::Compute(const std::string& deviceModel, int width, int height,
                                      const Engine::Rect& platformSafeArea) {
    const float w = static_cast<float>(width);
    float inset = 0.0f;
    if (deviceModel.starts_with("iPhone")) {
        // The two characters after "iPhone" are taken as the number: "iPhone15,2" gives 15, while
        // "iPhone9,1" gives "9,", which is no integer and leaves the choice to the aspect ratio.
        const std::optional<int> number =
            deviceModel.size() >= 8 ? ReadInteger(std::string_view(deviceModel).substr(6, 2)) : std::nullopt;
        if (number && *number > 14) {
            inset = 130.0f;
        } else if (height > 0 && w / static_cast<float>(height) > 2.0f) {
            inset = 110.0f;
        }
    } else {
        // The wider side wins so that the layout stays centred: a safe area from 80 to 2400 on a
        // 2400 wide screen gives an inset of 80 and a width of 2240.
        inset = std::max(platformSafeArea.xMin(), w - platformSafeArea.xMax());
    }
    return Engine::Rect(inset, 0.0f, w - 2.0f * inset, static_cast<float>(height));
}

Engine::Rect SafeAreaUtility::GetNowSafeArea() {
    return Compute(DeviceModel(), Engine::Screen::width(), Engine::Screen::height(), Engine::Screen::safeArea());
}

} // namespace ORVANE::GameUI::Global::Components
