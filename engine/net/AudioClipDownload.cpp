/*
 * Fetches a sound through a web request and decodes it in the response processor, which runs on
 * the worker. The coroutine then resumes and copies the outcome, building the clip only on
 * success, so a failed download has a null clip.
 */
#include "engine/net/AudioClipDownload.h"

#include <span>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace Engine {
namespace {

// "https://host/dir/song.ogg?x=1" -> "song".
std::string ClipName(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

} // namespace

Task<AudioClipDownload> DownloadAudioClip(std::string url, AudioType /*type*/, std::chrono::milliseconds timeout) {
    // Shared because the processor fills it on the worker while the coroutine is suspended; the
    // coroutine reads it only after the await.
    auto decoded = std::make_shared<AudioClip::Decoded>();
    WebRequest request = WebRequest::Get(url);
    request.SetTimeout(timeout).SetResponseProcessor([decoded](WebResponse& response) {
        *decoded = AudioClip::DecodeBytes(std::as_bytes(std::span(response.data)));
    });
    WebResponse response = co_await request.Send();
    AudioClipDownload download;
    download.result = response.result;
    download.responseCode = response.responseCode;
    download.error = response.error;
    if (response.isSuccess()) {
        download.clip = AudioClip::FromDecoded(ClipName(url), std::move(*decoded));
    }
    co_return download;
}

} // namespace Engine
