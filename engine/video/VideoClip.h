#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

// A video file the game plays with a VideoPlayer (Resources: .webm, .mp4). The file is probed once, when the clip
// is made: picture size, nominal frame rate, frame count and audio tracks. A clip whose file cannot be read is still
// a clip, one that knows why (`error()`): players of it report that error instead of playing. Resources gives no
// clip (null, with the error logged) for such a file.
class VideoClip : public Object {
public:
    // Probes the file; never null.
    static std::shared_ptr<VideoClip> FromFile(const std::filesystem::path& file);

    const std::filesystem::path& originalPath() const { return _file; }
    // Empty when the file was probed; else why it cannot be played.
    const std::string& error() const { return _error; }
    bool isValid() const { return _error.empty(); }

    int width() const { return _info.width; }
    int height() const { return _info.height; }
    double frameRate() const { return _info.frameRate; }
    int64_t frameCount() const { return _info.frameCount; }
    // Seconds: frameCount / frameRate.
    double length() const { return _info.length(); }
    int audioTrackCount() const { return static_cast<int>(_info.audioTracks.size()); }
    // 0 for a track the clip does not have.
    int GetAudioChannelCount(int track) const;
    int GetAudioSampleRate(int track) const;
    const VideoInfo& info() const { return _info; }

    // Makes Resources read clips from .webm and .mp4 files; called on the first load of a clip.
    static void RegisterAssetType();

private:
    VideoClip(std::filesystem::path file, VideoInfo info, std::string error);

    std::filesystem::path _file;
    VideoInfo _info;
    std::string _error;
};

} // namespace Engine
