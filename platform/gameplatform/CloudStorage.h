#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace GamePlatform {

// One row of a cloud data table.
struct TableRow {
    std::string objectId;
    std::int64_t updatedAt = 0; // ms since 1970-01-01 UTC
    nlohmann::json values;      // the asked columns, as stored
};

// The platform's cloud storage: data tables (and, later, the player's saves).
class CloudStorage {
public:
    // The application id and key are the client id and token; the server holds the app's cloud API.
    static void Init(const std::string& appId, const std::string& appKey, const std::string& serverUrl);
    static bool IsInited();
    // Every row of the table `className` in the service's order, with the named columns. Fails with
    // PlatformException (also before Init).
    static Engine::Task<std::vector<TableRow>> QueryTable(std::string className, std::vector<std::string> keys);
};

} // namespace GamePlatform
