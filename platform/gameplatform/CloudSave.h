#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace GamePlatform {

// One cloud-save record of the signed-in user.
struct GameSave {
    std::string objectId;
    std::string name;
    std::string summary;
    std::int64_t modifiedAt = 0; // ms since 1970-01-01 UTC
    std::string gameFileUrl;     // "" when the record has no file
};

// The platform's cloud saves of the signed-in user (Login). Every operation fails with PlatformException (401 when
// nobody is signed in). Main thread.
class CloudSave {
public:
    // A save file holds at most this many bytes.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // The user's records in the service's order (the order they were written).
    static Engine::Task<std::vector<GameSave>> Query();
    // Writes a new record with its file; the service keeps each user's newest 50.
    static Engine::Task<GameSave> Save(std::string name, std::string summary, std::int64_t modified,
                                       std::string fileName, std::string bytes);
    // A record's file (no headers are sent: its URL is enough). The URL must be https or loopback http; a file over
    // kMaxFileBytes fails.
    static Engine::Task<std::string> Download(std::string url, std::chrono::milliseconds timeout);
};

} // namespace GamePlatform
