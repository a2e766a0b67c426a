#pragma once

#include <stdexcept>
#include <string>

namespace Tolvex::Common::Utils {

// Errors of the JSON token reader and writer and of the converters built on them.
class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// Malformed JSON text, or a token that is not the one expected.
class JsonReaderException : public JsonException {
public:
    explicit JsonReaderException(const std::string& message) : JsonException(message) {}
};

// JSON that is well formed but cannot become the value asked for (for example, input that ends too early).
class JsonSerializationException : public JsonException {
public:
    explicit JsonSerializationException(const std::string& message) : JsonException(message) {}
};

// A value the writer cannot write, or a write out of place.
class JsonWriterException : public JsonException {
public:
    explicit JsonWriterException(const std::string& message) : JsonException(message) {}
};

} // namespace Tolvex::Common::Utils
