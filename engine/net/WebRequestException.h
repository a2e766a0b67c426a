#pragma once

#include <stdexcept>
#include <string>

#include "engine/net/WebRequest.h"

namespace Engine {

// A request that ended with a connection, protocol or data-processing error, raised by those who await a request
// and turn its failure into an error. The message is the request's error text.
class WebRequestException : public std::runtime_error {
public:
    WebRequestException(WebRequestResult result, long responseCode, const std::string& error)
        : std::runtime_error(error), _result(result), _responseCode(responseCode) {}

    WebRequestResult result() const { return _result; }
    long responseCode() const { return _responseCode; }

private:
    WebRequestResult _result;
    long _responseCode;
};

} // namespace Engine
