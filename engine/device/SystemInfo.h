#pragma once

#include <string>

namespace Engine {

// Facts about the machine the game runs on.
class SystemInfo {
public:
    // The setting "DeviceModel" when it is not empty, else the machine's product name
    // (/sys/class/dmi/id/product_name), else "PC".
    static std::string deviceModel();
    // A stable identifier of this machine for this game: 40 lower-case hex digits, the HMAC-SHA-1 of the machine id
    // (/etc/machine-id) under the game's own key, so the machine id itself never leaves the machine.
    static std::string deviceUniqueIdentifier();
    // The identifier made from a given machine id (what deviceUniqueIdentifier uses).
    static std::string IdentifierFromMachineId(const std::string& machineId);
};

} // namespace Engine
