#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/video/VideoClipWriter.h"

namespace Engine::Testing {

// The clip the video tests play, written at run time: 2 s of 64 x 64 pictures at 25 fps, frame n a solid colour
// that tells n (red steps with n mod 10, green with n / 10), a key frame every 10 frames, and a 440 Hz mono tone at
// 48 kHz with amplitude 0.5.
struct TestClip {
    static constexpr int kSize = 64;
    static constexpr int kFrameRate = 25;
    static constexpr int kFrames = 50;
    static constexpr int kSampleRate = 48000;
    static constexpr double kToneHz = 440;
    static constexpr float kToneAmplitude = 0.5f;

    static std::array<int, 3> Colour(int64_t n) {
        return {30 + 20 * static_cast<int>(n % 10), 30 + 40 * static_cast<int>(n / 10), 128};
    }

    static void Write(const std::filesystem::path& file) {
        VideoClipWriter::Settings settings;
        settings.width = kSize;
        settings.height = kSize;
        settings.frameRate = kFrameRate;
        settings.bitRate = 2'000'000;
        settings.keyFrameInterval = 10;
        settings.audioChannels = 1;
        settings.audioSampleRate = kSampleRate;
        VideoClipWriter writer(file, settings);
        std::vector<float> tone(static_cast<size_t>(kSampleRate * kFrames / kFrameRate));
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] = kToneAmplitude *
                      static_cast<float>(std::sin(2.0 * M_PI * kToneHz * static_cast<double>(i) / kSampleRate));
        }
        writer.SetAudio(std::move(tone));
        std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize) * 4);
        for (int n = 0; n < kFrames; ++n) {
            const auto c = Colour(n);
            for (size_t i = 0; i < rgba.size(); i += 4) {
                rgba[i] = static_cast<uint8_t>(c[0]);
                rgba[i + 1] = static_cast<uint8_t>(c[1]);
                rgba[i + 2] = static_cast<uint8_t>(c[2]);
                rgba[i + 3] = 255;
            }
            writer.WriteFrame(rgba);
        }
        writer.Finish();
    }

    // The mean colour of an RGBA picture.
    static std::array<double, 4> Mean(const std::vector<uint8_t>& rgba) {
        std::array<double, 4> sum{};
        for (size_t i = 0; i < rgba.size(); ++i) {
            sum[i % 4] += rgba[i];
        }
        const double pixels = static_cast<double>(rgba.size() / 4);
        for (double& s : sum) {
            s /= pixels;
        }
        return sum;
    }

    // The frame whose colour the picture has (within 4 per channel); -1 when none.
    static int64_t FrameOf(const std::vector<uint8_t>& rgba) {
        const auto mean = Mean(rgba);
        for (int64_t n = 0; n < kFrames; ++n) {
            const auto c = Colour(n);
            if (std::fabs(mean[0] - c[0]) <= 4 && std::fabs(mean[1] - c[1]) <= 4 && std::fabs(mean[2] - c[2]) <= 4) {
                return n;
            }
        }
        return -1;
    }

    // The clip with every key frame claiming pictures 5000 wide (the container still says 64).
    static std::string TooWide(const std::string& clip) {
        const std::string keyFrame("\x9d\x01\x2a\x40\x00\x40\x00", 7);
        std::string out = clip;
        for (size_t at = out.find(keyFrame); at != std::string::npos; at = out.find(keyFrame, at + 1)) {
            out.replace(at + 3, 2, "\x88\x13");
        }
        return out;
    }

    // The bytes of a file.
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A fresh folder for one test's files.
    static std::filesystem::path Folder(const std::string& name) {
        const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
        std::filesystem::path dir =
            std::filesystem::path(root != nullptr ? root : std::filesystem::temp_directory_path().string()) / "video" /
            name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
};

} // namespace Engine::Testing
