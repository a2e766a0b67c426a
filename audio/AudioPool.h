#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/algorithm/AsyncLock.h"
#include "common/algorithm/QueueLRU.h"
#include "common/algorithm/Singleton.h"
#include "engine/audio/AudioType.h"
#include "engine/net/AudioClipDownload.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioClip;
}

namespace Tolvex::Audio {

// The one cache of audio clips downloaded by address (web or file), so that an address fetched once is not fetched
// again. A global set is never trimmed; the chart set counts its clips' sample values and drops the least recently
// used ones on ReduceCache. Loads run one at a time under an async lock, download included; a download that does not
// finish within the setting "AudioClipDownloadTimeoutSeconds" (30 by default) fails with a TimeoutException, so one
// hung download cannot hold up every later load. A failed download is not cached: the next load tries again.
class AudioPool : public Common::Algorithm::Singleton<AudioPool> {
public:
    // 120 x 1024 x 1024 sample values.
    static constexpr int64_t defaultReduceSize = 125829120;
    static constexpr const char* kDownloadTimeoutSetting = "AudioClipDownloadTimeoutSeconds";
    static constexpr double kDefaultDownloadTimeoutSeconds = 30.0;

    // Fetches one clip; the engine's DownloadAudioClip unless a test gives another.
    using Downloader = std::function<::Engine::Task<::Engine::AudioClipDownload>(
        const std::string& url, ::Engine::AudioType type, std::chrono::milliseconds timeout)>;

    AudioPool();

    // The clip of the address from the chosen set, downloading it when the set has none. Null when the download
    // finished without a clip; a failed, erroneous or timed-out download ends the task with its error.
    ::Engine::Task<std::shared_ptr<::Engine::AudioClip>> LoadAudioClip(std::string url, bool isGlobal);
    // Drops least recently used chart clips until the counted size is at most sizeLimit. Takes no lock: only while
    // no load runs.
    void ReduceCache(int64_t sizeLimit = defaultReduceSize);
    // The sample values (frames x channels) of the clips counted in the chart set.
    int64_t CurrentCacheSize() const { return _currentCacheSize; }

    void SetDownloader(Downloader downloader) { _downloader = std::move(downloader); }

    // The decoder for an address, from its extension: ".ogg" Ogg Vorbis, ".wav" WAV, ".mp3" MPEG, else Unknown.
    static ::Engine::AudioType GetAudioTypeByPath(const std::string& url);

private:
    ::Engine::Task<std::shared_ptr<::Engine::AudioClip>> RequestAudioClip(std::string url);
    static int32_t SizeOf(const ::Engine::AudioClip& clip);

    std::unordered_map<std::string, std::shared_ptr<::Engine::AudioClip>> _globalAudio;
    std::unordered_map<std::string, std::shared_ptr<::Engine::AudioClip>> _chartAudio;
    Common::Algorithm::QueueLRU<std::string> _queueChartAudio{0};
    Common::Algorithm::AsyncLock _lockLoading;
    int64_t _currentCacheSize = 0;
    Downloader _downloader;
};

} // namespace Tolvex::Audio
