#pragma once

#include "engine/tasks/Task.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvex::Common::Utils {

// File helpers: the format of a file by its first bytes, path clean-up, reading text up to a delimiter, and whole-file
// reads that run as asynchronous work.
class FileUtil {
public:
    enum class BinaryFormat : int32_t { UNKNOWN = 0, OGG = 1, MP3 = 2, WAV = 3, PNG = 4, JPG = 5, ZIP = 6 };

    // The format by the file's first bytes: "ID3" MP3, "OggS" OGG, "PK\3\4" ZIP, "RIFF" WAV (any RIFF form),
    // "\x89PNG" PNG, FF D8 JPG. A file that cannot be opened, or is shorter than 4 bytes, is UNKNOWN. An error while
    // reading an opened file raises Engine::IOException.
    static BinaryFormat DetectFormat(const std::string& filename);
    // True for "__macosx" exactly (case-sensitive) and for any name that begins with ".".
    static bool IsIgnoredFolder(std::string_view folderName);
    // Every backslash replaced by a slash.
    static std::string ToLinuxPath(std::string path);
    // A path inside an iOS application's documents folder
    // ("/var/mobile/Containers/Data/Application/<36-character id>/Documents/...") made relative to that folder, by
    // cutting its first 87 characters; any other path (also one too short to cut) is returned unchanged.
    static std::string TrimIOSRoot(const std::string& raw);

    // The reader yields UTF-8 text; the delimiter is one UTF-16 code unit, compared with each whole character read.
    // ReadLineUntil: the text up to the delimiter, a line feed, a carriage return or a CR LF pair (the stop consumed,
    // not returned), appended to the builder without clearing it (or to a new one); nullopt at the end of the input.
    static std::optional<std::string> ReadLineUntil(std::istream& reader, char16_t delimiter,
                                                    std::string* builder = nullptr);
    // ReadUntil: the text up to the delimiter or the end of the input, in a cleared builder (or a new one); line ends
    // are ordinary characters; nullopt at the end of the input.
    static std::optional<std::string> ReadUntil(std::istream& reader, char16_t delimiter,
                                                std::string* builder = nullptr);

    // The file's text, decoded as UTF-8 read in 4096-byte blocks (a leading byte-order mark stays as U+FEFF; invalid
    // byte sequences become U+FFFD). Reads on the calling thread and does not change threads; the task ends with
    // Engine::IOException when the file cannot be read.
    static Engine::Task<std::string> ReadFileAsString(std::string path);
    // The file's bytes, read on a worker of Engine::ThreadPool until the buffer is full; the task completes on that
    // worker (a caller that must go on on the main thread switches back itself) and ends with Engine::IOException
    // when the file cannot be read or ends early.
    static Engine::Task<std::vector<uint8_t>> ReadFileAsBytes(std::string path);
};

} // namespace Tolvex::Common::Utils
