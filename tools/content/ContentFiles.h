#pragma once

// Writing the content tools' text and sound files: folders made as needed, a line naming each file written, and an
// exception naming the file on failure.
#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ORVANE::Tools {

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    std::printf("%s: %zu bytes\n", file.string().c_str(), text.size());
}

// A mono 16-bit WAV file of the samples at the rate; gives its size in bytes.
inline std::uintmax_t WriteMonoWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (out == nullptr) {
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    }
    const auto frames = static_cast<sf_count_t>(samples.size());
    const bool written = sf_writef_float(out, samples.data(), frames) == frames;
    sf_close(out);
    if (!written) {
        throw std::runtime_error("cannot write " + file.string());
    }
    const auto bytes = static_cast<std::uintmax_t>(std::filesystem::file_size(file));
    std::printf("%s: %.2f s, %ju bytes\n", file.string().c_str(), static_cast<double>(frames) / rate, bytes);
    return bytes;
}

} // namespace ORVANE::Tools
