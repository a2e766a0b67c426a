#include "engine/core/JsonRead.h"

namespace Engine {
namespace {

using nlohmann::json;

// Counts the open arrays and objects and stops the parse at the first one too many.
class DepthProbe : public nlohmann::json_sax<json> {
public:
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Open() {
        if (++_depth > kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool Close() {
        --_depth;
        return true;
    }

    int _depth = 0;
};

} // namespace

bool JsonNestsTooDeep(std::string_view text, bool ignoreComments) {
    DepthProbe probe;
    json::sax_parse(text.begin(), text.end(), &probe, json::input_format_t::json, true, ignoreComments);
    return probe.tooDeep;
}

std::string JsonTooDeepReason() {
    return "nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

} // namespace Engine
