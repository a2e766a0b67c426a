/*
 * Stores the two folders in one function-local static without a lock; the getters return
 * references into it, so a later Set changes what they show.
 */
#include "engine/host/AppPaths.h"

namespace Engine {
namespace {

struct Paths {
    std::string content;
    std::string data;
};

Paths& State() {
    static Paths paths;
    return paths;
}

} // namespace

void AppPaths::Set(std::string contentDir, std::string dataDir) {
    State().content = std::move(contentDir);
    State().data = std::move(dataDir);
}

const std::string& AppPaths::contentDir() {
    return State().content;
}
const std::string& AppPaths::dataDir() {
    return State().data;
}

} // namespace Engine
