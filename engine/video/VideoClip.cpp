/*
 * Makes clips from video files by probing them with VideoDecoder, and treats failure in two ways.
 * FromFile catches the decode error and stores its text in the clip, while the loader given to
 * Resources lets the exception out, so no clip is made.
 */
#include "engine/video/VideoClip.h"

#include "engine/resources/Resources.h"

namespace Engine {

VideoClip::VideoClip(std::filesystem::path file, VideoInfo info, std::string error)
    : _file(std::move(file)), _info(std::move(info)), _error(std::move(error)) {
    // Reads `_file` because the parameter has been moved from. "intro.webm" gives the name
    // "intro".
    SetName(_file.stem().string());
}

std::shared_ptr<VideoClip> VideoClip::FromFile(const std::filesystem::path& file) {
    VideoInfo info;
    std::string error;
    try {
        info = VideoDecoder::Probe(file);
    } catch (const VideoDecodeError& e) {
        error = e.what();
    }
    return std::shared_ptr<VideoClip>(new VideoClip(file, std::move(info), std::move(error)));
}

int VideoClip::GetAudioChannelCount(int track) const {
    // The range check comes before the index, so -1 or a track past the end gives 0.
    return track >= 0 && track < audioTrackCount() ? _info.audioTracks[static_cast<size_t>(track)].channels : 0;
}

int VideoClip::GetAudioSampleRate(int track) const {
    return track >= 0 && track < audioTrackCount() ? _info.audioTracks[static_cast<size_t>(track)].sampleRate : 0;
}

void VideoClip::RegisterAssetType() {
    Resources::RegisterLoader<VideoClip>("VideoClip", {".webm", ".mp4"}, [](const AssetFile& file) -> AssetFactory {
        // The probe runs when the file is loaded; the factory only copies its shared result into a
        // new clip.
        auto info = std::make_shared<VideoInfo>(VideoDecoder::Probe(file.file));
        return [info, path = file.file] { return std::shared_ptr<VideoClip>(new VideoClip(path, *info, "")); };
    });
}

} // namespace Engine
