/*
 * Keeps a list of sounds together with an atomic flag that only Load raises. Load sorts the list,
 * starts the sounds' loads together and raises the flag once they have finished; AddSample relies
 * on that order to insert a loaded sound in place. The longer operations are coroutines that move
 * to the thread pool, so each first takes a shared reference to the track to survive its
 * suspensions.
 */
#include "audio/SampleTrack.h"

#include <algorithm>
#include <chrono>

#include "common/algorithm/CollectionsExtension.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/tasks/SwitchTo.h"
#include "engine/tasks/WhenAll.h"

namespace Tolvex::Audio {
namespace {

int CompareSamples(const SampleTrack::SamplePtr& x, const SampleTrack::SamplePtr& y) {
    return x->CompareTo(*y);
}

void InsertInOrder(std::vector<SampleTrack::SamplePtr>& samples, const SampleTrack::SamplePtr& sample) {
    Common::Algorithm::CollectionsExtension::OrderedInsert(
        samples, sample, CompareSamples, Common::Algorithm::CollectionsExtension::ResolveEqual::AfterEqual);
}

} // namespace

void SampleTrack::SetSamples(std::span<const SamplePtr> samples) {
    // Dropped before the list changes, so the flag does not vouch for a half-replaced list.
    _isLoaded.store(false, std::memory_order_release);
    _samples.clear();
    for (const SamplePtr& sample : samples) {
        if (sample != nullptr) {
            _samples.push_back(sample);
        }
    }
}

void SampleTrack::AddSample(const SamplePtr& sample) {
    if (sample == nullptr) {
        return;
    }
    if (IsLoaded() && sample->IsLoaded()) {
        InsertInOrder(_samples, sample);
    } else {
        _samples.push_back(sample);
        _isLoaded.store(false, std::memory_order_release);
    }
}

::Engine::Task<> SampleTrack::LoadSample(SamplePtr sample, bool loadOnlyForLoadedTrack) {
    // lock() gives null for a track not held by a shared_ptr, where shared_from_this() would
    // throw.
    const std::shared_ptr<SampleTrack> keepAlive = weak_from_this().lock();
    if (sample == nullptr) {
        co_return;
    }
    // Loading is skipped in one case only: the flag argument is true and the track is not loaded.
    // An error from the load leaves the coroutine here, before the sound is inserted.
    if (IsLoaded() || !loadOnlyForLoadedTrack) {
        co_await sample->Load();
    }
    InsertInOrder(_samples, sample);
}

bool SampleTrack::RemoveSample(const SamplePtr& sample, bool unloadAudio) {
    if (sample == nullptr) {
        return false;
    }
    // Compares pointers, so a clone with the same source and offset does not match.
    auto found = std::find(_samples.begin(), _samples.end(), sample);
    if (found == _samples.end()) {
        return false;
    }
    _samples.erase(found);
    if (unloadAudio) {
        sample->Unload();
    }
    return true;
}

::Engine::Task<> SampleTrack::Clear(bool unloadAudio) {
    const std::shared_ptr<SampleTrack> keepAlive = weak_from_this().lock();
    if (!unloadAudio) {
        _samples.clear();
        co_return;
    }
    co_await ::Engine::SwitchToThreadPool();
    // Clearing alone would drop only the track's references; a sound still held elsewhere would
    // keep its handle. Unload makes it let go.
    for (const SamplePtr& sample : _samples) {
        sample->Unload();
    }
    _samples.clear();
}

bool SampleTrack::Contains(const SamplePtr& sample) const {
    return std::find(_samples.begin(), _samples.end(), sample) != _samples.end();
}

::Engine::Task<bool> SampleTrack::Load() {
    const std::shared_ptr<SampleTrack> keepAlive = weak_from_this().lock();
    if (IsLoaded()) {
        ::Engine::Debug::Log("[SampleTrack] Trying to load a already loaded track.");
        co_return true;
    }
    // An empty track counts as loaded without leaving the calling thread, so loaded sounds added
    // later are inserted in order.
    if (_samples.empty()) {
        ::Engine::Debug::Log("[SampleTrack] Track loaded with no samples at all.");
        _isLoaded.store(true, std::memory_order_release);
        co_return true;
    }
    co_await ::Engine::SwitchToThreadPool();
    const auto started = std::chrono::steady_clock::now();
    // The three-way result becomes the strict "less than" that std::sort requires. Sounds of equal
    // offset may end up in either order.
    std::sort(_samples.begin(), _samples.end(),
              [](const SamplePtr& x, const SamplePtr& y) { return x->CompareTo(*y) < 0; });
    std::vector<::Engine::Task<bool>> loads;
    loads.reserve(_samples.size());
    for (const SamplePtr& sample : _samples) {
        loads.push_back(sample->Load());
    }
    // The separate results are not read, so a sound that gives false does not stop the track from
    // becoming loaded. An error skips the store below and leaves the flag down.
    co_await ::Engine::WhenAll(std::move(loads));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    ::Engine::Debug::Log(::Engine::Format("[SampleTrack] Track loaded in {0}s", elapsed.count()));
    // The release store pairs with the acquire in IsLoaded: a thread that sees true also sees the
    // sorted list.
    _isLoaded.store(true, std::memory_order_release);
    co_return true;
}

::Engine::Task<> SampleTrack::Unload() {
    const std::shared_ptr<SampleTrack> keepAlive = weak_from_this().lock();
    // Dropped before the switch, so the track already reads as not loaded while handles are being
    // released. The list stays, and Load can run again.
    _isLoaded.store(false, std::memory_order_release);
    co_await ::Engine::SwitchToThreadPool();
    for (const SamplePtr& sample : _samples) {
        sample->Unload();
    }
}

} // namespace Tolvex::Audio
