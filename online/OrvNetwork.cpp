#include "online/OrvNetwork.h"

#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"

namespace ORVANE::Network {
namespace {

IOrvNetwork*& CurrentNetwork() {
    static IOrvNetwork* current = nullptr;
    static const bool registered = [] {
        Engine::StaticReset::Register("ORVANE::Network::OrvNetwork", [] { current = nullptr; });
        return true;
    }();
    (void)registered;
    return current;
}

} // namespace

IOrvNetwork* OrvNetwork::Current() {
    return CurrentNetwork();
}

void OrvNetwork::SetCurrentNetwork(IOrvNetwork* network) {
    CurrentNetwork() = network;
}

bool OrvNetwork::NetworkConnected() {
    return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

} // namespace ORVANE::Network
