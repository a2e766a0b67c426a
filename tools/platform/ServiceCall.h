#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "tools/platform/GiftEndpoint.h"
#include "tools/platform/PlatformService.h"

// What the service's route handlers share (not part of the service's interface).
namespace ORVANE::Tools::Platform {

// A refused request: the HTTP status and the JSON {code, error} reply (code defaults to the status).
struct ApiError {
    int status;
    std::string message;
    int code = 0;
};

struct PlatformService::Call {
    const httplib::Request& req;
    httplib::Response& res;
    std::string clientId;

    // The body as a JSON object; anything else is refused.
    nlohmann::json Body() const {
        nlohmann::json body = ParseBody(req.body);
        if (body.is_discarded() || !body.is_object()) {
            throw ApiError{400, "the body is not a JSON object"};
        }
        return body;
    }
    void Reply(const nlohmann::json& body, int status = 200) const {
        res.status = status;
        res.set_content(body.dump(), "application/json");
    }
    void Page(const std::string& html) const {
        res.status = 200;
        res.set_content(html, "text/html; charset=utf-8");
    }
};

// The text member `name` of a body, at most `maxSize` bytes; a missing one is refused when required, else "".
std::string Text(const nlohmann::json& body, const char* name, std::size_t maxSize, bool required = true);
std::string HtmlEscape(std::string_view text);
// A small HTML page with the (escaped) title and a body of markup.
std::string PageOf(const std::string& title, const std::string& body);

} // namespace ORVANE::Tools::Platform
