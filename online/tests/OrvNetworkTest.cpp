#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "online/OrvNetwork.h"
#include "online/testing/RecordingNetwork.h"

using ORVANE::Network::OrvNetwork;
using ORVANE::Network::Testing::RecordingNetwork;

TEST(OrvNetworkTest, NoBackendUntilALoginSetsOne) {
    EXPECT_EQ(OrvNetwork::Current(), nullptr);
    RecordingNetwork network;
    OrvNetwork::SetCurrentNetwork(&network);
    EXPECT_EQ(OrvNetwork::Current(), &network);
}

TEST(OrvNetworkTest, ConnectedUnlessTheDeviceReportsNoInternet) {
    Engine::Config::Set("InternetReachability", "NotReachable");
    EXPECT_FALSE(OrvNetwork::NetworkConnected());
    Engine::Config::Set("InternetReachability", "ReachableViaCarrierDataNetwork");
    EXPECT_TRUE(OrvNetwork::NetworkConnected());
    Engine::Config::Set("InternetReachability", "ReachableViaLocalAreaNetwork");
    EXPECT_TRUE(OrvNetwork::NetworkConnected());
}
