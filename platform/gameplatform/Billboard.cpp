/*
 * Asks the board service for a page URL and hands it to the browser. Init stores the board's
 * settings, QueryOf turns them into a query string, and Open sends the request as a forgotten
 * coroutine. Each PlatformException on that path, a missing Init included, ends up as the code and
 * message given to the open callback.
 */
#include "platform/gameplatform/Billboard.h"

#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

struct BoardState {
    bool inited = false;
    BillboardConfig config;
};

BoardState& State() {
    static BoardState& state = Engine::StaticReset::MakeState<BoardState>("GamePlatform::Billboard");
    return state;
}

// Builds the query from the dimensions, then the template. Bytes other than letters, digits, '-',
// '_' and '.' are percent-encoded one by one: a dimension "lang" of "zh CN" with the template
// "main" gives "?lang=zh%20CN&template=main".
std::string QueryOf(const BillboardConfig& config) {
    std::string query;
    auto add = [&](const std::string& name, const std::string& value) {
        query += (query.empty() ? "?" : "&");
        for (const std::string* part : {&name, &value}) {
            for (const char c : *part) {
                if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') {
                    query += c;
                } else {
                    // Room for '%', two hex digits and the closing zero. The cast to unsigned char
                    // keeps bytes above 127 at two digits.
                    char escaped[4];
                    std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
                    query += escaped;
                }
            }
            // Compares addresses, not texts, so a value equal to its name gets no second '='.
            if (part == &name) {
                query += '=';
            }
        }
    };
    for (const auto& [name, value] : config.dimensions) {
        add(name, value);
    }
    add("template", config.templateName);
    return query;
}

Engine::Task<> Open(Billboard::OpenCallback onOpen, Billboard::CloseCallback onClose) {
    bool success = false;
    int code = 0;
    std::string message;
    try {
        if (!State().inited) {
            // Thrown inside the try, so that a call before Init is reported through the callback
            // like any other failure.
            throw PlatformException(0, "the board is not initialised");
        }
        const nlohmann::json reply = co_await PlatformConnection::Request(
            std::string("GET"), "/billboard" + QueryOf(State().config), nlohmann::json(), State().config.serverUrl);
        const auto url = reply.find("url");
        if (url == reply.end() || !url->is_string() || !Engine::Application::OpenURL(url->get<std::string>())) {
            throw PlatformException(0, "the board gave no page to open");
        }
        success = true;
    } catch (const PlatformException& error) {
        code = error.code();
        message = error.what();
    }
    // Outside the try: an exception thrown by a callback is not mistaken for a board failure.
    if (onOpen) {
        onOpen(success, code, message);
    }
    if (success && onClose) {
        onClose();
    }
}

} // namespace

void Billboard::Init(const PlatformConfig& config) {
    State().config = config.billboard;
    State().inited = true;
    // An existing connection stays as it is; the board only supplies one when none was set.
    if (!PlatformConnection::IsSet()) {
        PlatformConnection::Set(config.serverUrl, config.clientId, config.clientToken);
    }
}

bool Billboard::IsInited() {
    return State().inited;
}

void Billboard::OpenPanel(OpenCallback onOpen, CloseCallback onClose) {
    Open(std::move(onOpen), std::move(onClose)).Forget();
}

} // namespace GamePlatform
