/*
 * Fetches audio clips by address and keeps them in two maps, one global and one for charts.
 * LoadAudioClip holds the lock from the lookup to the end of the download, so a second request for
 * the same address waits and then finds the clip in the map. RequestAudioClip races the download
 * against a timer and turns the outcome into a clip, null or an exception. Chart clips are also
 * queued by address and counted by size, which is what ReduceCache works from.
 */
#include "audio/AudioPool.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/utils/EngineUtil.h"
#include "common/utils/Wrapping.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/net/WebRequestException.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/SwitchTo.h"
#include "engine/tasks/WhenAll.h"

namespace Tolvex::Audio {
namespace {

using Common::Utils::EngineUtil;

bool IsPresent(const std::shared_ptr<::Engine::AudioClip>& clip) {
    return clip != nullptr && clip->IsAlive();
}

std::chrono::milliseconds DownloadTimeout() {
    double seconds =
        ::Engine::Config::GetDouble(AudioPool::kDownloadTimeoutSetting, AudioPool::kDefaultDownloadTimeoutSeconds);
    // The negated test also catches NaN, so an unusable setting falls back to the default instead
    // of giving a zero or endless timeout.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        seconds = AudioPool::kDefaultDownloadTimeoutSeconds;
    }
    // The cap of one day is 86400000 ms, which still fits the int that Delay is given.
    return std::chrono::milliseconds(static_cast<int64_t>(std::min(seconds, 86400.0) * 1000.0));
}

} // namespace

AudioPool::AudioPool() : _downloader(::Engine::DownloadAudioClip) {}

int32_t AudioPool::SizeOf(const ::Engine::AudioClip& clip) {
    return Common::Utils::Wrapping::Mul(clip.samples(), clip.channels());
}

::Engine::AudioType AudioPool::GetAudioTypeByPath(const std::string& url) {
    const size_t slash = url.find_last_of('/');
    const size_t dot = url.find_last_of('.');
    // A dot before the last slash belongs to a folder: "songs.v2/track" has no extension and gives
    // Unknown.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return ::Engine::AudioType::Unknown;
    }
    std::string extension = url.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".ogg") {
        return ::Engine::AudioType::OggVorbis;
    }
    if (extension == ".wav") {
        return ::Engine::AudioType::Wav;
    }
    if (extension == ".mp3") {
        return ::Engine::AudioType::Mpeg;
    }
    return ::Engine::AudioType::Unknown;
}

::Engine::Task<std::shared_ptr<::Engine::AudioClip>> AudioPool::LoadAudioClip(std::string url, bool isGlobal) {
    auto held = co_await _lockLoading.LockAsync();
    auto& set = isGlobal ? _globalAudio : _chartAudio;
    if (auto found = set.find(url); found != set.end()) {
        // A hit queues the address again, so that it counts as recently used when the cache is
        // trimmed.
        if (!isGlobal && EngineUtil::IsAssigned(found->second)) {
            _queueChartAudio.Enqueue(url);
        }
        co_return found->second;
    }
    std::shared_ptr<::Engine::AudioClip> clip = co_await RequestAudioClip(url);
    if (clip == nullptr) {
        // Not cached, so that a later load tries again.
        co_return nullptr;
    }
    set.emplace(url, clip);
    if (!isGlobal && IsPresent(clip)) {
        _queueChartAudio.Enqueue(url);
        _currentCacheSize += SizeOf(*clip);
    }
    co_return clip;
}

::Engine::Task<std::shared_ptr<::Engine::AudioClip>> AudioPool::RequestAudioClip(std::string url) {
    if (url.empty()) {
        co_return nullptr;
    }
    const ::Engine::AudioType type = GetAudioTypeByPath(url);
    co_await ::Engine::SwitchToMainThread();
    const std::chrono::milliseconds timeout = DownloadTimeout();
    ::Engine::Task<::Engine::AudioClipDownload> download = _downloader(url, type, timeout);
    // A download that is already complete needs no timer.
    if (!download.IsCompleted()) {
        // The downloader is asked to keep to the timeout; the cache does not rely on it, as it holds its lock.
        ::Engine::CancellationTokenSource timer;
        ::Engine::Task<> expired =
            ::Engine::Delay(static_cast<int>(timeout.count()), ::Engine::DelayType::Realtime, timer.Token());
        co_await ::Engine::WhenAny(download, expired);
        co_await ::Engine::SwitchToMainThread();
        // Asks the download itself and not which task won, so one that finishes together with the
        // timer still counts. The throw unwinds LoadAudioClip too, which gives up the lock.
        if (!download.IsCompleted()) {
            throw ::Engine::TimeoutException("Cannot load audio file \"" + url + "\": no answer within " +
                                             std::to_string(timeout.count()) + " ms.");
        }
        timer.Cancel();
    }
    ::Engine::AudioClipDownload result = co_await download;
    // The error results throw; a success without a clip and an unfinished request both go on to
    // the log line and return null.
    switch (result.result) {
    case ::Engine::WebRequestResult::ConnectionError:
    case ::Engine::WebRequestResult::ProtocolError:
    case ::Engine::WebRequestResult::DataProcessingError:
        throw ::Engine::WebRequestException(result.result, result.responseCode, result.error);
    case ::Engine::WebRequestResult::Success:
        if (result.clip != nullptr) {
            co_return result.clip;
        }
        break;
    case ::Engine::WebRequestResult::InProgress:
        break;
    }
    ::Engine::Debug::LogError("Cannot load audio file \"" + url + "\"");
    co_return nullptr;
}

// Drops from the front of the queue until the size fits: with clips of 60, 50 and 40 and a limit
// of 100, dropping the 60 leaves 90 and ends the loop. Only the map's reference goes, so a sample
// that still holds the clip keeps it.
void AudioPool::ReduceCache(int64_t sizeLimit) {
    while (_queueChartAudio.Count() > 0 && _currentCacheSize > sizeLimit) {
        const std::string url = _queueChartAudio.Dequeue();
        // An address with no clip in the map is simply taken off the queue.
        if (auto found = _chartAudio.find(url); found != _chartAudio.end()) {
            if (found->second != nullptr) {
                _currentCacheSize -= SizeOf(*found->second);
            }
            _chartAudio.erase(found);
        }
    }
}

} // namespace Tolvex::Audio
