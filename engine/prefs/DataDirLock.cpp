/*
 * Keeps at most one folder locked for the process, through an open directory descriptor that
 * carries the flock. The public methods share one LockState and take its mutex first, so
 * ReleaseLocked and SameFolder expect it to be held. Acquire locks the new folder before it drops
 * the old one, so a failed attempt leaves the earlier lock in place.
 */
#include "engine/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct LockState {
    std::mutex mutex;
    // -1 while nothing is held; device and inode have a meaning only when it is not.
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

void ReleaseLocked(LockState& state) {
    if (state.fd >= 0) {
        ::close(state.fd); // closing the only descriptor lets the flock go
        state.fd = -1;
    }
}

LockState& State() {
    static LockState& state = StaticReset::MakeState<LockState>("Engine::DataDirLock", [](LockState& s) {
        std::lock_guard lock(s.mutex);
        ReleaseLocked(s);
    });
    return state;
}

// Compares device and inode rather than text, so "/data" and "/data/." match.
bool SameFolder(const LockState& state, const std::string& dataDir) {
    struct stat info {};
    return state.fd >= 0 && ::stat(dataDir.c_str(), &info) == 0 && info.st_dev == state.device &&
           info.st_ino == state.inode;
}

} // namespace

bool DataDirLock::Acquire(const std::string& dataDir, std::string& error) {
    LockState& state = State();
    std::lock_guard lock(state.mutex);
    // A second flock through a new descriptor would clash with this process's own lock, so a
    // repeated call must end here.
    if (SameFolder(state, dataDir)) {
        return true;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const int fd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data dir " + dataDir + " (" + std::strerror(errno) + ")";
        return false;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // close may overwrite errno, so it is kept for the message.
        const int code = errno;
        ::close(fd);
        error = code == EWOULDBLOCK ? "another game is already running on the data dir " + dataDir +
                                          "; close it first, or give this one its own --data-dir"
                                    : "cannot lock the data dir " + dataDir + " (" + std::strerror(code) + ")";
        return false;
    }
    struct stat info {};
    ::fstat(fd, &info);
    ReleaseLocked(state);
    state.fd = fd;
    state.device = info.st_dev;
    state.inode = info.st_ino;
    return true;
}

bool DataDirLock::Holds(const std::string& dataDir) {
    LockState& state = State();
    std::lock_guard lock(state.mutex);
    return SameFolder(state, dataDir);
}

void DataDirLock::Release() {
    LockState& state = State();
    std::lock_guard lock(state.mutex);
    ReleaseLocked(state);
}

} // namespace Engine
