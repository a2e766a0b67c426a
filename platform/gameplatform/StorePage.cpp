/*
 * Looks up a store id with the platform and opens the address found under "url" in the reply, so
 * the service decides which page the browser shows.
 */
#include "platform/gameplatform/StorePage.h"

#include "engine/device/Application.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {

Engine::Task<bool> StorePage::UpdateGameAndFailToWeb(std::string storeId) {
    // The id becomes part of the request path, so slashes, dots and other characters must not get
    // in.
    if (storeId.empty() || storeId.size() > 20 || storeId.find_first_not_of("0123456789") != std::string::npos) {
        throw PlatformException(0, "a store id is 1 to 20 decimal digits");
    }
    const nlohmann::json reply = co_await PlatformConnection::Request(std::string("GET"), "/store/" + storeId);
    const auto url = reply.find("url");
    if (url == reply.end() || !url->is_string()) {
        throw PlatformException(0, "the store gave no page to open");
    }
    co_return Engine::Application::OpenURL(url->get<std::string>());
}

} // namespace GamePlatform
