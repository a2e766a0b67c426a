#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/audio/AudioType.h"
#include "engine/net/WebRequest.h"
#include "engine/tasks/Task.h"

namespace Engine {

class AudioClip;

// How a clip download ended: the request's result and error text, and on success the decoded clip.
struct AudioClipDownload {
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::shared_ptr<AudioClip> clip;
};

// Downloads a sound file by URL (http, https or file://) and decodes it on the thread pool; the task finishes on the
// main thread and never throws. A body that cannot be decoded ends as DataProcessingError. The clip is named after
// the URL's file name without its extension.
Task<AudioClipDownload> DownloadAudioClip(std::string url, AudioType type, std::chrono::milliseconds timeout);

} // namespace Engine
