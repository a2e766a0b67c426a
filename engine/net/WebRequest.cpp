/*
 * Carries out a request by parsing its URL, then reading a local file or running an HTTP transfer,
 * and finally handing a successful response to the processor. Expected failures travel back as a
 * WebResponse with a result kind and error text, not as exceptions. SendBlocking does all the work
 * on the calling thread; Send runs it on the pool with a copy of the request and posts the outcome
 * to the main thread.
 */
#include "engine/net/WebRequest.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/ThreadPool.h"

namespace Engine {
namespace {

constexpr const char* kCannotConnect = "Cannot connect to destination host";
constexpr const char* kTimeout = "Request timeout";

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char beyond ASCII can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

struct ParsedUrl {
    std::string scheme;    // lower case
    std::string authority; // host[:port]
    std::string target;    // path and query, starting with '/'
};

// Returns 0 to 15, or -1 for a character that is no hex digit, which PercentDecode uses to spot
// malformed escapes.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An incomplete or malformed escape is copied as it stands: "%4" at the end or "%zz" stays
        // literal. Decoding happens once, so "%2520" becomes "%20" and not a space.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits an absolute URL; the request target keeps its own percent-encoding, and spaces and bytes beyond ASCII are
// encoded. nullopt for a URL that is not absolute or holds control characters.
std::optional<ParsedUrl> ParseUrl(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) {
        return std::nullopt;
    }
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            return std::nullopt;
        }
    }
    ParsedUrl parsed;
    parsed.scheme = Lower(url.substr(0, colon));
    size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    parsed.authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string rest = end == std::string::npos ? "" : url.substr(end);
    // The fragment is for the client only and is not part of a request target.
    if (size_t hash = rest.find('#'); hash != std::string::npos) {
        rest.erase(hash);
    }
    if (rest.empty() || rest.front() != '/') {
        rest.insert(rest.begin(), '/');
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : rest) {
        // '%' itself passes through, so escapes already in the URL aren't encoded twice. The two
        // bytes C3 A9 become "%C3%A9", one nibble per hex digit.
        if (c == ' ' || c >= 0x80) {
            parsed.target += '%';
            parsed.target += kHex[c >> 4];
            parsed.target += kHex[c & 0xF];
        } else {
            parsed.target += static_cast<char>(c);
        }
    }
    return parsed;
}

WebResponse Failure(WebRequestResult result, std::string error, long code = 0) {
    WebResponse response;
    response.result = result;
    response.error = std::move(error);
    response.responseCode = code;
    return response;
}

WebResponse ReadFileUrl(const ParsedUrl& url) {
    if (!url.authority.empty() && Lower(url.authority) != "localhost") {
        return Failure(WebRequestResult::ConnectionError, kCannotConnect);
    }
    // The query is cut off before decoding, so an escaped question mark (%3F) stays part of the
    // file name.
    std::string target = url.target.substr(0, url.target.find('?'));
    std::ifstream in(PercentDecode(target), std::ios::binary);
    if (!in) {
        return Failure(WebRequestResult::ConnectionError, kCannotConnect);
    }
    WebResponse response;
    response.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Failure(WebRequestResult::ConnectionError, "Cannot read the file");
    }
    response.result = WebRequestResult::Success;
    response.responseCode = 200;
    return response;
}

} // namespace

std::string WebResponse::GetResponseHeader(const std::string& name) const {
    std::string wanted = Lower(name);
    for (const auto& [key, value] : headers) {
        if (Lower(key) == wanted) {
            return value;
        }
    }
    return "";
}

WebRequest::WebRequest(std::string method, std::string url) : _method(std::move(method)), _url(std::move(url)) {}

WebRequest WebRequest::Get(std::string url) {
    return WebRequest("GET", std::move(url));
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest request("POST", std::move(url));
    request._body = std::move(body);
    request._contentType = std::move(contentType);
    return request;
}

WebRequest& WebRequest::SetRequestHeader(std::string name, std::string value) {
    // A line break would end the header early and turn the remainder into further headers, and a
    // colon in the name would move the point where the value starts. Colons in the value are fine.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
        throw ArgumentException("WebRequest: a header name or value holds a line break or a colon");
    }
    _headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequest& WebRequest::SetTimeout(std::chrono::milliseconds timeout) {
    // Zero and negative timeouts become 1 ms, so the deadline always lies after the start.
    _timeout = timeout.count() > 0 ? timeout : std::chrono::milliseconds(1);
    return *this;
}

WebRequest& WebRequest::SetResponseProcessor(ResponseProcessor processor) {
    _processor = std::move(processor);
    return *this;
}

WebRequest& WebRequest::SetMaxResponseBytes(std::uint64_t maxBytes) {
    _maxResponseBytes = maxBytes;
    return *this;
}

// Changes no member, so the same request can be sent again. An early return skips the processor,
// which sees successful responses only.
WebResponse WebRequest::SendBlocking() const {
    std::optional<ParsedUrl> url = ParseUrl(_url);
    if (!url) {
        return Failure(WebRequestResult::ConnectionError, "Invalid URL");
    }
    WebResponse response;
    if (url->scheme == "file") {
        response = ReadFileUrl(*url);
    } else if (url->scheme != "http" && url->scheme != "https") {
        return Failure(WebRequestResult::ConnectionError, "Unsupported protocol");
    } else {
        httplib::Client client(url->scheme + "://" + url->authority);
        if (!client.is_valid()) {
            return Failure(WebRequestResult::ConnectionError, "Cannot resolve destination host");
        }
        // These limits each bound a single step or wait, not their sum, so a separate deadline
        // covers a body that keeps arriving slowly.
        client.set_connection_timeout(_timeout);
        client.set_read_timeout(_timeout);
        client.set_write_timeout(_timeout);
        client.set_follow_location(true);
        // ParseUrl has already encoded the target; encoding it again would turn "%20" into
        // "%2520".
        client.set_url_encode(false);
        client.set_keep_alive(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        client.enable_server_certificate_verification(true);
#endif
        // Taken before the transfer starts, so a read wait that lasts the full timeout ends past
        // the deadline and can be recognised as one.
        auto deadline = std::chrono::steady_clock::now() + _timeout;
        httplib::Request request;
        request.method = _method;
        request.path = url->target;
        for (const auto& [name, value] : _headers) {
            request.headers.emplace(name, value);
        }
        // A Content-Type set through SetRequestHeader wins over the one given to Post. The header
        // map ignores case, so "content-type" is found too.
        if (!_contentType.empty() && request.headers.find("Content-Type") == request.headers.end()) {
            request.headers.emplace("Content-Type", _contentType);
        }
        request.body = _body;
        // Ends a body that trickles in past the deadline; before the headers arrive the read timeout does.
        bool tooLarge = false;
        // Returning false cancels the transfer. The flag is captured by reference, which works
        // because send returns before it goes out of scope. A limit of 0 means none.
        request.progress = [deadline, &tooLarge, max = _maxResponseBytes](uint64_t current, uint64_t) {
            if (max > 0 && current > max) {
                tooLarge = true;
                return false;
            }
            return std::chrono::steady_clock::now() < deadline;
        };

        httplib::Result result = client.send(request);
        // Tested before the errors below, since a transfer cancelled for its size would otherwise
        // be reported as a timeout. The body's own size is checked as well, in case it passes the
        // limit without the progress callback noticing.
        if (tooLarge || (result && _maxResponseBytes > 0 && result->body.size() > _maxResponseBytes)) {
            return Failure(WebRequestResult::DataProcessingError, "Response too large");
        }
        if (!result) {
            httplib::Error error = result.error();
            bool late = std::chrono::steady_clock::now() >= deadline;
            // A read or write error can mean an expired wait or a dropped connection, and the
            // clock decides. With a 300 ms timeout, a reset after 10 ms is a connection failure,
            // while an error after 300 ms is a timeout.
            if (error == httplib::Error::ConnectionTimeout || error == httplib::Error::Canceled ||
                ((error == httplib::Error::Read || error == httplib::Error::Write) && late)) {
                return Failure(WebRequestResult::ConnectionError, kTimeout);
            }
            if (error == httplib::Error::SSLConnection || error == httplib::Error::SSLServerVerification ||
                error == httplib::Error::SSLLoadingCerts) {
                return Failure(WebRequestResult::ConnectionError, "Unable to complete SSL connection");
            }
            if (error == httplib::Error::Compression) {
                return Failure(WebRequestResult::DataProcessingError, "Cannot decompress the response");
            }
            return Failure(WebRequestResult::ConnectionError, kCannotConnect);
        }
        response.responseCode = result->status;
        // Body and headers are copied before the status is judged, so callers can still read what
        // the server sent along with an error.
        response.data.assign(result->body.begin(), result->body.end());
        for (const auto& [name, value] : result->headers) {
            response.headers.emplace_back(name, value);
        }
        if (result->status >= 400) {
            response.result = WebRequestResult::ProtocolError;
            response.error =
                "HTTP/1.1 " + std::to_string(result->status) + (result->reason.empty() ? "" : " ") + result->reason;
            return response;
        }
        response.result = WebRequestResult::Success;
    }
    // Applies to files and HTTP alike. When the processor throws, the status code and data stay,
    // so a response can hold 200 together with DataProcessingError.
    if (response.isSuccess() && _processor) {
        try {
            _processor(response);
        } catch (const std::exception& e) {
            response.result = WebRequestResult::DataProcessingError;
            response.error = e.what();
        }
    }
    return response;
}

Task<WebResponse> WebRequest::Send() const {
    TaskCompletionSource<WebResponse> completion;
    // The request is copied into the job because Send is often called on a temporary that is gone
    // before the worker starts.
    ThreadPool::Run([completion, request = *this]() mutable {
        WebResponse response;
        try {
            response = request.SendBlocking();
        } catch (const std::exception& e) {
            // Processor exceptions are already handled in SendBlocking; this turns other standard
            // exceptions into a result, so the awaiting coroutine still gets an answer.
            response = Failure(WebRequestResult::ConnectionError, e.what());
        }
        // The task is completed from the main thread's queue and not here, so awaiting code
        // resumes there and the main thread has to pump.
        MainThread::Post(
            [completion, response = std::move(response)]() mutable { completion.TrySetResult(std::move(response)); });
    });
    return completion.Task();
}

} // namespace Engine
