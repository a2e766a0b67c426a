/*
 * Play time hangs on one number, the output-clock moment of the track's time 0, so starting,
 * resuming and seeking come down to choosing _startDspTime. Reload rewinds or rebuilds the sorted
 * queue, Update moves due sounds from it to a heap of playing voices, and RecycleAudioInfo returns
 * finished records to a pool. A new start moment goes with a Reload, because voices already handed
 * over were scheduled against the old one.
 */
#include "audio/SampleSequencer.h"

#include <algorithm>
#include <cmath>

#include "common/algorithm/ShellSort.h"

namespace Tolvex::Audio {

void SampleSequencer::SetTrack(std::shared_ptr<SampleTrack> track) {
    Pause();
    _track = std::move(track);
    // Comes after Pause, which may have just recorded the old track's time. Clearing the queued
    // flag next makes Reload rebuild the queue instead of rewinding it.
    _timeWhenStopped = 0;
    _trackSamplesQueued = false;
    const int32_t previousCount = _queueSample.Count();
    _listAudioPlaying.SetCapacity(previousCount);
    _listAudioPool.reserve(static_cast<size_t>(previousCount));
    Reload();
    // Room for every sound of the new track too, so that playing it does not grow the heap or the pool.
    const int32_t count = _queueSample.Count();
    if (_listAudioPlaying.Capacity() < count) {
        _listAudioPlaying.SetCapacity(count);
    }
    _listAudioPool.reserve(static_cast<size_t>(count));
}

void SampleSequencer::Play(double startTime) {
    Reload();
    // The clock is read after Reload, so time spent sorting does not count as play time. With the
    // clock at 10 and startTime -2, time 0 falls at 12 and a sound at offset 1 is scheduled for
    // 13.
    _startDspTime = TolAudio::OutputDSPTime() - startTime;
    _playing = true;
}

void SampleSequencer::Pause() {
    if (!_playing) {
        return;
    }
    const double now = TolAudio::OutputDSPTime();
    _playing = false;
    _timeWhenStopped = now - _startDspTime;
    StopAllSamples();
}

void SampleSequencer::Resume() {
    Reload();
    _startDspTime = TolAudio::OutputDSPTime() - _timeWhenStopped;
    _playing = true;
}

void SampleSequencer::Toggle() {
    if (_playing) {
        Pause();
    } else {
        Resume();
    }
}

void SampleSequencer::Seek(double position) {
    const bool wasPlaying = _playing;
    Pause();
    // Replaces the time that Pause has just recorded.
    _timeWhenStopped = position;
    if (wasPlaying) {
        Reload();
        _startDspTime = TolAudio::OutputDSPTime() - position;
        _playing = true;
    }
}

void SampleSequencer::Stop() {
    Pause();
    _timeWhenStopped = 0;
}

void SampleSequencer::FadeIn(double /*duration*/, double /*delay*/) {}
void SampleSequencer::FadeOut(double /*duration*/, double /*delay*/) {}
void SampleSequencer::ClearFade() {}

void SampleSequencer::Reload() {
    StopAllSamples();
    if (_trackSamplesQueued) {
        _queueSample.Restart();
        return;
    }
    _queueSample.ClearAndRestart();
    if (_track != nullptr) {
        for (const auto& sample : _track->Samples()) {
            _queueSample.push_back(sample);
        }
    }
    Common::Algorithm::ShellSort::Hibbard(
        _queueSample,
        [](const std::shared_ptr<AudioSample>& x, const std::shared_ptr<AudioSample>& y) { return x->CompareTo(*y); });
    double length = 0;
    // The last sound to start need not end last: offset 0 with length 10 outlasts offset 4 with
    // length 2. The first end is taken as it is, so a length below 0 survives.
    for (size_t i = 0; i < _queueSample.size(); ++i) {
        const double end = _queueSample[i]->OffsetEnd();
        length = i == 0 ? end : std::max(length, end);
    }
    _length = length;
    _trackSamplesQueued = true;
}

void SampleSequencer::StopAllSamples() {
    while (_listAudioPlaying.HasNext()) {
        RecycleAudioInfo(_listAudioPlaying.Pop());
    }
}

void SampleSequencer::RecycleAudioInfo(std::unique_ptr<AudioInfo> info) {
    if (info->sample != nullptr) {
        // Stops its voice and resets its stopped time to 0.
        info->sample->Stop();
    }
    info->sample = nullptr;
    _listAudioPool.push_back(std::move(info));
}

void SampleSequencer::PrepareAudio(AudioSample& sample) {
    std::unique_ptr<AudioInfo> info = _listAudioPool.Empty() ? std::make_unique<AudioInfo>() : _listAudioPool.Pop();
    sample.PlayScheduled(_startDspTime, true);
    info->sample = &sample;
    info->endTime = sample.OffsetEnd();
    _listAudioPlaying.Push(std::move(info));
}

void SampleSequencer::Update() {
    if (!_playing) {
        return;
    }
    double t = TolAudio::OutputDSPTime() - _startDspTime;
    if (t >= _loopTime) {
        // At a loop time of 10, t = 10.02 goes on from 0.02, which keeps the overshoot of a late
        // frame. The default loop time is infinity, which a finite t never reaches.
        Seek(std::fmod(t, _loopTime));
        t = PlayTime();
    }
    while (_listAudioPlaying.HasNext() && _listAudioPlaying.Peek()->endTime <= t) {
        RecycleAudioInfo(_listAudioPlaying.Pop());
    }
    // The queue is in offset order, so the first sound beyond the look-ahead ends the loop. At t =
    // 3.6 and a look-ahead of 0.5, offsets up to 4.1 are handed over.
    while (_queueSample.HasNext() && _queueSample.Peek()->Offset() <= t + _bufferTime) {
        AudioSample& sample = *_queueSample.Peek();
        _queueSample.Skip();
        PrepareAudio(sample);
    }
}

} // namespace Tolvex::Audio
