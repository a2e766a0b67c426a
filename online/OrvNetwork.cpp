#include "online/OrvNetwork.h"

#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"

namespace ORVANE::Network {
namespace {

struct NetworkState {
    IOrvNetwork* current = nullptr;
};

NetworkState& State() {
    static NetworkState& state = Engine::StaticReset::MakeState<NetworkState>("ORVANE::Network::OrvNetwork");
    return state;
}

} // namespace

IOrvNetwork* OrvNetwork::Current() {
    return State().current;
}

void OrvNetwork::SetCurrentNetwork(IOrvNetwork* network) {
    State().current = network;
}

bool OrvNetwork::NetworkConnected() {
    return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

} // namespace ORVANE::Network
