/*
 * Plays many voices into one stereo stream without making the audio thread wait for a lock.
 * Control methods take the mutex, check that the caller still owns the voice and queue a command;
 * Render applies the queued commands at the start of a block and then mixes. Results come back
 * through atomic reports per slot: progress, the last serial applied and the id that ended.
 * Buffers pass to the audio thread as raw pointers, kept alive by the held references and a use
 * count, so the last release happens on the control side.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace Engine {

AudioMixer::AudioMixer(int32_t rate, std::atomic<double>* publishedClock, double clockBase)
    : _rate(rate), _publishedClock(publishedClock), _clockBase(clockBase) {}

// Rendering must have stopped before this runs, since Drain takes over the consumer side of the
// queue. Draining first gives back the buffer uses, so that Sweep can let the buffers go.
AudioMixer::~AudioMixer() {
    Drain();
    std::lock_guard lock(_mutex);
    Sweep();
}

// The whole id is compared, not just the slot, so an id from an earlier voice does not match after
// its slot is reused. The caller holds the mutex.
bool AudioMixer::Owns(VoiceId voice) const {
    const int slot = SlotOf(voice);
    return slot >= 0 && slot < kMaxVoices && _owners[slot] == voice;
}

void AudioMixer::Sweep() {
    DropUnusedBuffers(_held);
    // A slot whose voice ended by itself is free again.
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        // The report holds the id of the voice that ended, so one left by an earlier voice cannot
        // free the slot of the current one.
        if (_owners[slot] != 0 && _reports[slot].ended.load(std::memory_order_acquire) == _owners[slot]) {
            _owners[slot] = 0;
        }
    }
}

// Returns 0 when there is no data, no free slot or no room in the queue. Sweeping first makes the
// slots of voices that have just ended available.
AudioMixer::VoiceId AudioMixer::Play(const Start& start) {
    std::lock_guard lock(_mutex);
    Sweep();
    if (start.data == nullptr || start.data->frames == 0) {
        return 0;
    }
    const auto free = std::find(_owners.begin(), _owners.end(), VoiceId{0});
    if (free == _owners.end()) {
        return 0;
    }
    const int slot = static_cast<int>(free - _owners.begin());
    // The low 8 bits hold the slot plus one and the generation sits above: generation 3 in slot 4
    // gives 3 * 256 + 5 = 773. The generation wraps from 0xFFFF to 1, skipping 0.
    const VoiceId id = (_nextGeneration << 8) | static_cast<VoiceId>(slot + 1);
    _nextGeneration = _nextGeneration == 0xFFFF ? 1 : _nextGeneration + 1;

    Command command;
    command.kind = Command::Kind::Play;
    command.slot = static_cast<uint8_t>(slot);
    command.id = id;
    command.data = start.data.get();
    command.volume = start.volume;
    command.loop = start.loop;
    // Empty data was refused above, so frames - 1 is a valid index; position 500 in 100 frames
    // becomes 99.
    command.position = std::clamp<int64_t>(start.position, 0, start.data->frames - 1);
    command.startFrame = start.startFrame;
    command.serial = _nextSerial++;
    command.filterCount = static_cast<uint8_t>(std::min<size_t>(start.filters.size(), kMaxFilters));
    std::copy_n(start.filters.begin(), command.filterCount, command.filters.begin());
    // Counted before the push, because the audio thread may take the command and finish with the
    // data at once. Counting afterwards could let the buffer look unused while it is being played.
    start.data->voiceUses.fetch_add(1, std::memory_order_relaxed);
    if (!_queue.Push(command)) {
        start.data->voiceUses.fetch_sub(1, std::memory_order_relaxed);
        return 0;
    }
    _held.push_back(start.data);
    _owners[slot] = id;
    _startPositions[slot] = command.position;
    _serials[slot] = command.serial;
    return id;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    if (!Owns(voice)) {
        return;
    }
    Command command;
    command.kind = Command::Kind::Stop;
    command.slot = static_cast<uint8_t>(SlotOf(voice));
    command.id = voice;
    // Stops are never dropped: the queue only fills when nothing renders, and then nothing is heard either.
    _queue.Push(command);
    // The slot is free at once, although the voice may sound until the next Render. Commands are
    // applied in order, so a later Play in this slot comes after the stop.
    _owners[command.slot] = 0;
    Sweep();
}

void AudioMixer::StopAll() {
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        VoiceId voice = 0;
        {
            // Held only to read the id, because Stop takes the mutex itself.
            std::lock_guard lock(_mutex);
            voice = _owners[slot];
        }
        Stop(voice);
    }
}

AudioMixer::Command AudioMixer::VoiceCommand(VoiceId voice, Command::Kind kind) {
    Command command;
    command.kind = kind;
    command.slot = static_cast<uint8_t>(SlotOf(voice));
    command.id = voice;
    return command;
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(_mutex);
    if (Owns(voice)) {
        Command command = VoiceCommand(voice, paused ? Command::Kind::Pause : Command::Kind::Resume);
        _queue.Push(command);
    }
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(_mutex);
    if (Owns(voice)) {
        Command command = VoiceCommand(voice, Command::Kind::Volume);
        command.volume = volume;
        _queue.Push(command);
    }
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(_mutex);
    if (Owns(voice)) {
        Command command = VoiceCommand(voice, Command::Kind::Loop);
        command.loop = loop;
        _queue.Push(command);
    }
}

void AudioMixer::Seek(VoiceId voice, int64_t position) {
    std::lock_guard lock(_mutex);
    if (Owns(voice)) {
        Command command = VoiceCommand(voice, Command::Kind::Seek);
        // Only the lower bound is applied here; Apply limits the position to the length, where the
        // voice's data is at hand.
        command.position = std::max<int64_t>(position, 0);
        command.serial = _nextSerial++;
        // The expected serial changes only if the command was queued. Otherwise Position would
        // wait for a serial that the audio thread never reports.
        if (_queue.Push(command)) {
            _startPositions[command.slot] = command.position;
            _serials[command.slot] = command.serial;
        }
    }
}

void AudioMixer::SetFilters(VoiceId voice, std::span<const BiquadFilter::Coefficients> filters) {
    std::lock_guard lock(_mutex);
    if (Owns(voice)) {
        Command command = VoiceCommand(voice, Command::Kind::Filters);
        command.filterCount = static_cast<uint8_t>(std::min<size_t>(filters.size(), kMaxFilters));
        std::copy_n(filters.begin(), command.filterCount, command.filters.begin());
        _queue.Push(command);
    }
}

// A voice that was stopped, or whose slot has been given to another, also counts as ended.
bool AudioMixer::HasEnded(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    if (!Owns(voice)) {
        return true;
    }
    return _reports[SlotOf(voice)].ended.load(std::memory_order_acquire) == voice;
}

int64_t AudioMixer::Position(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    const int slot = SlotOf(voice);
    if (slot < 0 || slot >= kMaxVoices) {
        return 0;
    }
    const uint64_t progress = _reports[slot].progress.load(std::memory_order_acquire);
    // Until the audio thread has applied the latest start or seek, its progress is out of date.
    // After a seek to 48000 with serial 7, a report still at serial 6 is ignored and 48000 is
    // returned. A voice no longer owned gives its last reported position while its generation is
    // still in the slot, and 0 after that.
    const bool taken = _reports[slot].serial.load(std::memory_order_acquire) == _serials[slot];
    if (progress >> kPositionBits == GenerationOf(voice) && (taken || !Owns(voice))) {
        return static_cast<int64_t>(progress & ((uint64_t{1} << kPositionBits) - 1));
    }
    return Owns(voice) ? _startPositions[slot] : 0;
}

void AudioMixer::Publish(const Voice& voice, int slot) {
    // Position and generation share one atomic word, so a reader cannot pair the position of one
    // voice with the generation of another.
    const uint64_t position = static_cast<uint64_t>(voice.position) & ((uint64_t{1} << kPositionBits) - 1);
    _reports[slot].progress.store(GenerationOf(voice.id) << kPositionBits | position, std::memory_order_release);
}

void AudioMixer::EndVoice(Voice& voice) {
    const int slot = SlotOf(voice.id);
    // The last touch of the data: once the use is given back the data may be freed on another thread.
    voice.data->voiceUses.fetch_sub(1, std::memory_order_release);
    _reports[slot].ended.store(voice.id, std::memory_order_release);
    voice = Voice{};
}

void AudioMixer::Apply(const Command& command) {
    Voice& voice = _voices[command.slot];
    if (command.kind == Command::Kind::Play) {
        // A voice still in the slot is ended first, so that its use of the old data is given back.
        if (voice.id != 0) {
            EndVoice(voice);
        }
        voice.id = command.id;
        voice.data = command.data;
        voice.position = command.position;
        voice.startFrame = command.startFrame;
        voice.volume = command.volume;
        voice.loop = command.loop;
        voice.filterCount = command.filterCount;
        for (int i = 0; i < command.filterCount; ++i) {
            voice.filters[i].SetCoefficients(command.filters[i]);
        }
        Publish(voice, command.slot);
        _reports[command.slot].serial.store(command.serial, std::memory_order_release);
        return;
    }
    if (voice.id != command.id) {
        return; // the voice has ended already
    }
    switch (command.kind) {
    case Command::Kind::Stop:
        EndVoice(voice);
        break;
    case Command::Kind::Pause:
        voice.paused = true;
        break;
    case Command::Kind::Resume:
        voice.paused = false;
        break;
    case Command::Kind::Volume:
        voice.volume = command.volume;
        break;
    case Command::Kind::Loop:
        voice.loop = command.loop;
        break;
    case Command::Kind::Seek:
        // A seek to the very end is allowed: the next mix ends the voice, or restarts it from 0
        // when it loops.
        voice.position = std::min(command.position, voice.data->frames);
        Publish(voice, command.slot);
        _reports[command.slot].serial.store(command.serial, std::memory_order_release);
        break;
    case Command::Kind::Filters:
        // A filter that stays in place keeps its state, so a cutoff swept every frame does not click.
        for (int i = 0; i < command.filterCount; ++i) {
            // A newly added filter may hold state from earlier use of this place, so it starts
            // clean.
            if (i >= voice.filterCount) {
                voice.filters[i].Reset();
            }
            voice.filters[i].SetCoefficients(command.filters[i]);
        }
        voice.filterCount = command.filterCount;
        break;
    case Command::Kind::Play:
        break;
    }
}

// Handles a start inside the block: with blockStart 1000, 512 frames and startFrame 1100, the
// first 100 frames stay untouched, while startFrame 1512 waits for the next block.
void AudioMixer::MixVoice(Voice& voice, int slot, float* out, int frames, int64_t blockStart) {
    int offset = 0;
    if (voice.startFrame > blockStart) {
        if (voice.startFrame >= blockStart + frames) {
            return; // starts in a later block
        }
        offset = static_cast<int>(voice.startFrame - blockStart);
    }
    const PcmBuffer& data = *voice.data;
    while (offset < frames && voice.id != 0) {
        const int chunk = std::min(frames - offset, kChunk);
        int made = 0;
        // Fills a chunk across loop points: a 300-frame loop needs two copies, 300 and 212 frames,
        // for a chunk of 512. Play refuses data without frames, which would keep a looping voice
        // here forever.
        while (made < chunk) {
            if (voice.position >= data.frames) {
                if (!voice.loop) {
                    break;
                }
                voice.position = 0;
            }
            const int count = static_cast<int>(std::min<int64_t>(chunk - made, data.frames - voice.position));
            const float* src = data.samples.data() + voice.position * 2;
            float* dst = _scratch.data() + made * 2;
            for (int k = 0; k < count * 2; ++k) {
                dst[k] = src[k] * voice.volume;
            }
            made += count;
            voice.position += count;
        }
        // Filters run on this voice's scratch data before it is added to the output, so they do
        // not touch the other voices.
        for (int i = 0; i < voice.filterCount; ++i) {
            voice.filters[i].Process(_scratch.data(), made);
        }
        float* dst = out + offset * 2;
        for (int k = 0; k < made * 2; ++k) {
            dst[k] += _scratch[k];
        }
        offset += made;
        // A short chunk means a voice without looping ran out. Its final position is published
        // first, because EndVoice clears the voice.
        if (made < chunk) {
            Publish(voice, slot);
            EndVoice(voice);
            return;
        }
    }
    Publish(voice, slot);
}

void AudioMixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    const int64_t blockStart = _frames.load(std::memory_order_relaxed);
    _queue.Consume([this](const Command& command) { Apply(command); });

    for (int slot = 0; slot < kMaxVoices; ++slot) {
        Voice& voice = _voices[slot];
        // A paused voice is skipped entirely, so its position stands still while the frame clock
        // runs on.
        if (voice.id != 0 && !voice.paused) {
            MixVoice(voice, slot, out, frames, blockStart);
        }
    }
    const int64_t blockEnd = blockStart + frames;
    _frames.store(blockEnd, std::memory_order_release);
    if (_publishedClock != nullptr) {
        // The clock gives the time at the end of the block: 96000 frames at a rate of 48000 add
        // 2.0 seconds to the base.
        _publishedClock->store(_clockBase + static_cast<double>(blockEnd) / _rate, std::memory_order_release);
    }
}

void AudioMixer::Drain() {
    // A queued Play has already counted a use of its data but has no voice yet, so the use is
    // given back here. Other commands hold nothing and are dropped.
    _queue.Consume([](const Command& command) {
        if (command.kind == Command::Kind::Play) {
            command.data->voiceUses.fetch_sub(1, std::memory_order_release);
        }
    });
    for (Voice& voice : _voices) {
        if (voice.id != 0) {
            EndVoice(voice);
        }
    }
}

} // namespace Engine
