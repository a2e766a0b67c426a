/*
 * Keeps one current device in a static slot that starts with a null device and never holds an
 * empty pointer, which is why current() can dereference it unchecked.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/core/StaticReset.h"
#include "engine/device/Screen.h"

namespace Engine {
namespace {

struct DeviceState {
    std::shared_ptr<GraphicsDevice> device = std::make_shared<GraphicsDevice>();
};

// The callback comes back into this function through Set, so it may run only after `state` is
// initialised.
std::shared_ptr<GraphicsDevice>& Current() {
    static DeviceState& state = StaticReset::MakeState<DeviceState>("Engine::GraphicsDevice",
                                                                    [](DeviceState&) { GraphicsDevice::Set(nullptr); });
    return state.device;
}

} // namespace

Vector2Int GraphicsDevice::screenSize() const {
    return {Screen::width(), Screen::height()};
}

void GraphicsDevice::ReadPixels(const RectInt& area, std::vector<std::uint8_t>& rgba) {
    // A negative side counts as 0: 4 by 2 gives 32 zero bytes, -1 by 2 gives none.
    rgba.assign(static_cast<size_t>(area.width > 0 ? area.width : 0) *
                    static_cast<size_t>(area.height > 0 ? area.height : 0) * 4,
                0);
}

GraphicsDevice& GraphicsDevice::current() {
    return *Current();
}

void GraphicsDevice::Set(std::shared_ptr<GraphicsDevice> device) {
    Current() = device ? std::move(device) : std::make_shared<GraphicsDevice>();
}

} // namespace Engine
