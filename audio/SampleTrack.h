#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "audio/AudioSample.h"
#include "engine/tasks/Task.h"

namespace Tolvex::Audio {

// The sounds of one piece of music, each at its own offset, and whether all of them were loaded. Loading sorts the
// list by offset and loads every sound at once on worker threads; unloading releases their handles on a worker.
//
// While loaded, the list is in offset order. The list has no lock: while a load, unload or clear runs, callers do not
// change the track or hand it to a sequencer. Tracks are held by std::shared_ptr (a load in flight keeps its track
// alive).
class SampleTrack : public std::enable_shared_from_this<SampleTrack> {
public:
    using SamplePtr = std::shared_ptr<AudioSample>;

    SampleTrack() = default;
    SampleTrack(const SampleTrack&) = delete;
    SampleTrack& operator=(const SampleTrack&) = delete;

    const std::vector<SamplePtr>& Samples() const { return _samples; }
    // Replaces the list with the given sounds (null ones left out) and marks the track not loaded.
    void SetSamples(std::span<const SamplePtr> samples);
    bool IsLoaded() const { return _isLoaded.load(std::memory_order_acquire); }

    // A loaded sound joins a loaded track in offset order, after the sounds of equal offset; any other sound is
    // appended and the track is no longer loaded. Null is ignored.
    void AddSample(const SamplePtr& sample);
    // Loads the sound (unless loadOnlyForLoadedTrack and the track is not loaded), then inserts it in offset order.
    ::Engine::Task<> LoadSample(SamplePtr sample, bool loadOnlyForLoadedTrack = false);
    // Removes this very sound (its first entry), unloading it when asked; false when it was not in the track.
    bool RemoveSample(const SamplePtr& sample, bool unloadAudio = false);
    // Empties the list; with unloadAudio, after unloading every sound on a worker thread.
    ::Engine::Task<> Clear(bool unloadAudio = false);
    bool Contains(const SamplePtr& sample) const;

    // Sorts by offset and loads every sound: true (a sound that fails reports it itself). An error of a sound's load
    // ends the task with that error.
    ::Engine::Task<bool> Load();
    // Marks the track not loaded and releases every sound's handle on a worker thread.
    ::Engine::Task<> Unload();

private:
    std::vector<SamplePtr> _samples;
    std::atomic<bool> _isLoaded{false};
};

} // namespace Tolvex::Audio
