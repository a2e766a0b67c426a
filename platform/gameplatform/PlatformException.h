#pragma once

#include <stdexcept>
#include <string>

namespace GamePlatform {

// A platform operation that failed: the service's error code (its HTTP status when it sent none, 0 when nothing
// was sent or no reply came) and its message.
class PlatformException : public std::runtime_error {
public:
    PlatformException(int code, const std::string& message) : std::runtime_error(message), _code(code) {}
    int code() const { return _code; }

private:
    int _code;
};

} // namespace GamePlatform
