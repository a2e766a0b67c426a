#pragma once

#include <string>
#include <string_view>

namespace ORVANE::Global {

// Stored values that the game could not read are never dropped: before a store starts again from nothing, the text
// it rejected is copied into the player's data folder, so that support can recover what the player had.
class RejectedValues {
public:
    // Writes `text` to "<data folder>/<prefix>-<MD5 of text>.txt" unless that file exists already, so one rejected
    // text is kept once however often it is read. Returns the file, or "" when it could not be written.
    static std::string KeepAside(std::string_view prefix, const std::string& text);
    // KeepAside, told as a log line tells it: "a copy was kept in <file>", or "no copy could be kept".
    static std::string KeepAsideClause(std::string_view prefix, const std::string& text);
};

} // namespace ORVANE::Global
