#pragma once

#include "online/IOrvNetwork.h"

namespace ORVANE::Network {

// The way screens reach the online services: the current backend, and whether the device is online.
class OrvNetwork {
public:
    // The current backend, or nullptr until a login made one current. Backends live for the whole process.
    static IOrvNetwork* Current();
    // Makes the backend current; the login screen calls it after a successful login. Nothing clears it.
    static void SetCurrentNetwork(IOrvNetwork* network);
    // True unless the device reports that the internet is not reachable.
    static bool NetworkConnected();
};

} // namespace ORVANE::Network
