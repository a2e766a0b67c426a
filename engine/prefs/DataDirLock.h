#pragma once

#include <string>

namespace Engine {

// An advisory lock on the player's data folder, held by the game's process until it exits, so that a second game
// on the same folder refuses to start instead of saving over the first one's files. Tool commands that only read
// take none. The lock is the folder's own (flock on the directory): nothing is written for it, and it goes with the
// process however that ends.
class DataDirLock {
public:
    // Takes the lock on dataDir, making the folder when it is missing. True when it is held (also when this process
    // held it already); false with the reason when another process holds it or it cannot be taken.
    static bool Acquire(const std::string& dataDir, std::string& error);
    // Whether this process holds the lock on the folder (the same folder under another spelling counts).
    static bool Holds(const std::string& dataDir);
    // Lets the lock go (tests; the game keeps it until it exits).
    static void Release();
};

} // namespace Engine
