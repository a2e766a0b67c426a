/*
 * Turns the text of a touch replay into samples. Load reads a whole file into a string and hands
 * it to Parse, which cuts the text at newlines, drops what follows a '#', splits the rest into
 * words and converts five fields. The first bad line ends the parse with an exception, so a caller
 * gets the full list or nothing. Samples keep the order of their lines; their times are neither
 * sorted nor compared.
 */
#include "gameplay/replay/TouchScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ORVANE::Gameplay::Replay {
namespace {

// The words are views into the given line and stay usable only as long as its text. A carriage
// return parts words as a blank does, so a file with CRLF line ends reads the same as one without.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The conversion must use up the whole word: for a whole number, "2.5" stops at the point, leaves
// ptr short of end and is refused.
template <class T> bool Number(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

bool TouchScript::ParsePhase(std::string_view word, Engine::TouchPhase& phase) {
    static constexpr std::pair<std::string_view, Engine::TouchPhase> kPhases[] = {
        {"began", Engine::TouchPhase::Began},           {"moved", Engine::TouchPhase::Moved},
        {"stationary", Engine::TouchPhase::Stationary}, {"ended", Engine::TouchPhase::Ended},
        {"canceled", Engine::TouchPhase::Canceled},
    };
    for (const auto& [name, value] : kPhases) {
        if (word == name) {
            phase = value;
            return true;
        }
    }
    return false;
}

std::vector<TouchSample> TouchScript::Parse(std::string_view text) {
    std::vector<TouchSample> samples;
    int lineNumber = 0;
    size_t at = 0;
    // The test is <= so that an empty text, or the empty piece after a last newline, still gets
    // one pass and leaves through the break.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const auto words = Words(line);
        if (words.empty()) {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        // Throws on every call, so the code after a failed check never runs with a half-read
        // field.
        auto fail = [&](const std::string& why) {
            throw std::invalid_argument("line " + std::to_string(lineNumber) + ": " + why + " (\"" + std::string(line) +
                                        "\")");
        };
        if (words.size() != 5) {
            fail("expected TIME FINGER PHASE X Y");
        }
        TouchSample sample;
        float x = 0;
        float y = 0;
        // std::from_chars also accepts "nan" and "inf", so being finite needs its own check.
        if (!Number(words[0], sample.time) || !std::isfinite(sample.time)) {
            fail("TIME is not a number of seconds");
        }
        if (!Number(words[1], sample.finger)) {
            fail("FINGER is not a whole number");
        }
        if (!ParsePhase(words[2], sample.phase)) {
            fail("PHASE is not one of began, moved, stationary, ended, canceled");
        }
        if (!Number(words[3], x) || !Number(words[4], y) || !std::isfinite(x) || !std::isfinite(y)) {
            fail("X and Y are not pixel numbers");
        }
        sample.position = Engine::Vector2(x, y);
        samples.push_back(sample);
        if (end == text.size()) {
            break;
        }
    }
    return samples;
}

std::vector<TouchSample> TouchScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the touch script " + path);
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Parse(text);
}

} // namespace ORVANE::Gameplay::Replay
