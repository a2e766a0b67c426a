#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks/Task.h"

namespace Engine {

// How a request ended.
enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// What came back from a request.
struct WebResponse {
    WebRequestResult result = WebRequestResult::InProgress;
    // The HTTP status, or 0 when no response arrived (200 for a file:// URL that was read).
    long responseCode = 0;
    std::vector<std::uint8_t> data;
    // Response headers as received (names in their own case).
    std::vector<std::pair<std::string, std::string>> headers;
    // Why it failed ("" on success): "Cannot connect to destination host", "Request timeout", "HTTP/1.1 404 Not
    // Found", a processing error's message ...
    std::string error;

    std::string text() const { return std::string(data.begin(), data.end()); }
    // The first header of that name (any case), or "".
    std::string GetResponseHeader(const std::string& name) const;
    bool isSuccess() const { return result == WebRequestResult::Success; }
};

// One HTTP GET or POST (http, https through OpenSSL with the system's certificate authorities) or a file:// read.
// Send runs the transfer on the thread pool and finishes its task on the main thread, so a coroutine awaiting it
// resumes there:
//
//     WebResponse response = co_await WebRequest::Get(url).SetTimeout(std::chrono::seconds(5)).Send();
//
// Results: a 2xx (after redirects) is Success; a status of 400 or more is ProtocolError; no connection, a refused
// one, a TLS failure or a timeout is ConnectionError; a response processor that throws is DataProcessingError.
class WebRequest {
public:
    // Runs on the worker after a successful download (to decode the body there); an exception it throws makes the
    // result DataProcessingError with the exception's message.
    using ResponseProcessor = std::function<void(WebResponse&)>;

    WebRequest(std::string method, std::string url);
    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body, std::string contentType);

    WebRequest& SetRequestHeader(std::string name, std::string value);
    // The whole request must be over within this time (default 30 s).
    WebRequest& SetTimeout(std::chrono::milliseconds timeout);
    WebRequest& SetResponseProcessor(ResponseProcessor processor);
    // A response body longer than this ends the transfer as DataProcessingError "Response too large" (default: no
    // limit).
    WebRequest& SetMaxResponseBytes(std::uint64_t maxBytes);

    const std::string& method() const { return _method; }
    const std::string& url() const { return _url; }
    std::chrono::milliseconds timeout() const { return _timeout; }

    // Starts the request on the thread pool; the task finishes on the main thread and never throws.
    Task<WebResponse> Send() const;
    // Runs the request on the calling thread (what Send runs on the pool).
    WebResponse SendBlocking() const;

private:
    std::string _method;
    std::string _url;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::string _body;
    std::string _contentType;
    std::chrono::milliseconds _timeout{30000};
    std::uint64_t _maxResponseBytes = 0;
    ResponseProcessor _processor;
};

} // namespace Engine
