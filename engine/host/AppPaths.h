#pragma once

#include <string>

namespace Engine {

// Where the running game finds its resources and the player's data, as the command line chose them. Empty until
// the runner sets them.
class AppPaths {
public:
    static void Set(std::string contentDir, std::string dataDir);
    static const std::string& contentDir();
    static const std::string& dataDir();
};

} // namespace Engine
