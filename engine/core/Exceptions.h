/*
 * Defines a small family of exception types whose default messages are used when the thrower gives
 * none. What matters to callers is the inheritance: a handler for a base type also catches the
 * types below it, so narrower handlers must come first. The constructors are explicit, so a plain
 * string does not turn into an exception by itself.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// The exceptions the engine and the game throw. All derive from std::runtime_error, so one catch of std::exception
// (the engine's callback guard) sees every one of them with its message.

class NullReferenceException : public std::runtime_error {
public:
    // Must be thrown by an explicit check; dereferencing a null pointer in C++ does not raise it.
    explicit NullReferenceException(
        const std::string& message = "Object reference not set to an instance of an object.")
        : std::runtime_error(message) {}
};

// Also the base of ObjectDisposedException, so a handler for it catches use after disposal too.
class InvalidOperationException : public std::runtime_error {
public:
    explicit InvalidOperationException(
        const std::string& message = "Operation is not valid due to the current state of the object.")
        : std::runtime_error(message) {}
};

// Base of the null and out-of-range variants; catching it handles all three kinds of bad argument.
class ArgumentException : public std::runtime_error {
public:
    explicit ArgumentException(const std::string& message = "Value does not fall within the expected range.")
        : std::runtime_error(message) {}
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& message = "Value cannot be null.") : ArgumentException(message) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(
        const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message) {}
};

// Thrown when an object that was disposed is used; the message names the object.
class ObjectDisposedException : public InvalidOperationException {
public:
    // For "Socket" the message has two lines, the second being "Object name: 'Socket'." The bare
    // name is kept as well, so handlers need not parse the message.
    explicit ObjectDisposedException(const std::string& objectName)
        : InvalidOperationException("Cannot access a disposed object.\nObject name: '" + objectName + "'."),
          _objectName(objectName) {}
    const std::string& objectName() const { return _objectName; }

private:
    std::string _objectName;
};

class InvalidCastException : public std::runtime_error {
public:
    explicit InvalidCastException(const std::string& message = "Specified cast is not valid.")
        : std::runtime_error(message) {}
};

class FormatException : public std::runtime_error {
public:
    explicit FormatException(const std::string& message = "Input string was not in a correct format.")
        : std::runtime_error(message) {}
};

// Derives directly from std::runtime_error, so a handler for ArgumentException does not catch a
// failed lookup.
class KeyNotFoundException : public std::runtime_error {
public:
    explicit KeyNotFoundException(const std::string& message = "The given key was not present in the dictionary.")
        : std::runtime_error(message) {}
};

// Not an ArgumentException: a handler for ArgumentOutOfRangeException misses it.
class IndexOutOfRangeException : public std::runtime_error {
public:
    explicit IndexOutOfRangeException(const std::string& message = "Index was outside the bounds of the array.")
        : std::runtime_error(message) {}
};

class NotSupportedException : public std::runtime_error {
public:
    explicit NotSupportedException(const std::string& message = "Specified method is not supported.")
        : std::runtime_error(message) {}
};

class IOException : public std::runtime_error {
public:
    explicit IOException(const std::string& message = "I/O error occurred.") : std::runtime_error(message) {}
};

// Separate from cancellation, so code that ignores OperationCanceledException still sees timeouts.
class TimeoutException : public std::runtime_error {
public:
    explicit TimeoutException(const std::string& message = "The operation has timed out.")
        : std::runtime_error(message) {}
};

class OperationCanceledException : public std::runtime_error {
public:
    explicit OperationCanceledException(const std::string& message = "The operation was canceled.")
        : std::runtime_error(message) {}
};

// Thrown by an awaited task that was cancelled; caught as OperationCanceledException as well.
class TaskCanceledException : public OperationCanceledException {
public:
    explicit TaskCanceledException(const std::string& message = "A task was canceled.")
        : OperationCanceledException(message) {}
};

} // namespace Engine
