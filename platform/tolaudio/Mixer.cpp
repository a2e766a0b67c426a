/*
 * Mixes the voices of one output into stereo blocks and keeps the frame clock. Callers push
 * commands into a queue; Render drains it at the start of a block, Apply turns the commands into
 * voice changes, and the voices are then summed into the output. A Play carries a counted use of
 * its buffer and perhaps a claim on an automatic channel, and both are given back exactly once, by
 * EndVoice if it became a voice or by Forget if it did not. The voice array belongs to the audio
 * side; the claims are atomics shared by both sides.
 */
#include "platform/tolaudio/Mixer.h"

#include <algorithm>

namespace TolAudio {

Mixer::Mixer(int32_t rate, const std::atomic<float>* mixerGains, std::atomic<double>* publishedClock)
    : _rate(rate), _mixerGains(mixerGains), _publishedClock(publishedClock),
      _claims(new std::atomic<uint32_t>[kAutoChannelCount]) {
    // Zero marks a free channel, so the claims that callers pass in must not be zero.
    for (int i = 0; i < kAutoChannelCount; ++i) {
        _claims[i].store(0, std::memory_order_relaxed);
    }
}

Mixer::~Mixer() {
    Drain();
}

bool Mixer::Push(const Command& command) {
    return _queue.Push(command);
}

// The search starts after the last channel tried and wraps from index 0x7FFE (channel 0xFFFE) to
// 0. The exchange is atomic because the audio thread may free claims meanwhile; _nextClaim is a
// plain int and relies on the callers' lock.
uint16_t Mixer::ClaimAutoChannel(uint32_t claim) {
    for (int tried = 0; tried < kAutoChannelCount; ++tried) {
        const int index = _nextClaim;
        _nextClaim = (_nextClaim + 1) % kAutoChannelCount;
        uint32_t expected = 0;
        if (_claims[index].compare_exchange_strong(expected, claim, std::memory_order_acq_rel)) {
            return static_cast<uint16_t>(kFirstAutoChannel + index);
        }
    }
    return kAutoChannel;
}

// The channel must lie in 0x8000 to 0xFFFE, as it indexes the array unchecked.
void Mixer::TakeAutoChannel(uint16_t channel, uint32_t claim) {
    _claims[channel - kFirstAutoChannel].store(claim, std::memory_order_release);
}

// Does nothing for claim 0, which marks a play on an ordinary channel. If a voice holds claim 5
// and TakeAutoChannel has since written 9, releasing 5 finds 9 and leaves it in place.
void Mixer::ReleaseClaim(uint16_t channel, uint32_t claim) {
    if (claim == 0 || channel < kFirstAutoChannel || channel == kAutoChannel) {
        return;
    }
    // Only the claim's own holder frees the channel: a later play may already have claimed it anew.
    uint32_t expected = claim;
    _claims[channel - kFirstAutoChannel].compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
}

// Mixer and channel together identify a voice; Apply ends the old one before adding another, so a
// pair occurs at most once.
int Mixer::FindVoice(uint16_t mixer, uint16_t channel) const {
    for (int i = 0; i < _voiceCount; ++i) {
        if (_voices[i].channel == channel && _voices[i].mixer == mixer) {
            return i;
        }
    }
    return -1;
}

// Settles a command that never became a voice. Stop and SetVolume carry no buffer and claim 0, so
// they pass through without effect.
void Mixer::Forget(const Command& command) {
    if (command.buffer != nullptr) {
        command.buffer->voiceUses.fetch_sub(1, std::memory_order_release);
    }
    ReleaseClaim(command.channel, command.claim);
}

// Fills the gap with the last voice, so the order changes and a loop must look at the same index
// again.
void Mixer::EndVoice(int index) {
    Voice& voice = _voices[index];
    // The last touch of the buffer: once the use is given back it may be freed by another thread.
    voice.buffer->voiceUses.fetch_sub(1, std::memory_order_release);
    ReleaseClaim(voice.channel, voice.claim);
    voice = _voices[--_voiceCount];
}

void Mixer::Apply(const Command& command, int64_t blockStart) {
    const int existing = FindVoice(command.mixer, command.channel);
    switch (command.kind) {
    case Command::Kind::Stop:
        if (existing >= 0) {
            EndVoice(existing);
        }
        return;
    case Command::Kind::SetVolume:
        if (existing >= 0) {
            _voices[existing].volume = command.volume;
        }
        return;
    case Command::Kind::Play:
        break;
    }
    // The old voice goes first, even if the new play is then dropped; this also frees a slot when
    // the array is full.
    if (existing >= 0) {
        EndVoice(existing);
    }
    const int64_t start = command.startNow ? blockStart : command.startFrame;
    // A 100-frame sound starting at frame 0 has nothing left for a block that starts at 100. The
    // null test comes first, as the next one reads the buffer.
    if (command.buffer == nullptr || start + command.buffer->frames <= blockStart || _voiceCount == kMaxVoices) {
        Forget(command);
        return;
    }
    _voices[_voiceCount++] =
        Voice{command.buffer, start, command.volume, command.mixer, command.channel, command.claim};
}

void Mixer::Render(float* out, int32_t frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    const int64_t blockStart = _frames.load(std::memory_order_relaxed);
    const int64_t blockEnd = blockStart + frames;

    _queue.Consume([this, blockStart](const Command& command) { Apply(command, blockStart); });

    // Read once, so that a gain changed during the block takes effect in the next one.
    float gains[kMixerCount];
    for (int m = 0; m < kMixerCount; ++m) {
        gains[m] = _mixerGains[m].load(std::memory_order_relaxed);
    }
    for (int i = 0; i < _voiceCount;) {
        const Voice& voice = _voices[i];
        const int64_t voiceEnd = voice.start + voice.buffer->frames;
        // Only the overlap of voice and block is mixed. For a block of frames 256 to 512 and a
        // 100-frame voice starting at 300, that is 300 to 400: the source begins at sample 0, the
        // output at sample 88, and 200 samples are added.
        const int64_t from = std::max(voice.start, blockStart);
        const int64_t to = std::min(voiceEnd, blockEnd);
        if (from < to) {
            const float gain = voice.volume * gains[voice.mixer];
            const float* __restrict src = voice.buffer->samples.data() + (from - voice.start) * 2;
            float* __restrict dst = out + (from - blockStart) * 2;
            const int64_t count = (to - from) * 2;
            for (int64_t k = 0; k < count; ++k) {
                dst[k] += src[k] * gain;
            }
        }
        if (voiceEnd <= blockEnd) {
            EndVoice(i); // the last voice moved into slot i
        } else {
            ++i;
        }
    }

    // The clock moves on after the mix, so blockStart holds for the whole block; 48000 frames at
    // 48000 Hz publish as 1.0 second.
    _frames.store(blockEnd, std::memory_order_release);
    if (_publishedClock != nullptr) {
        _publishedClock->store(static_cast<double>(blockEnd) / _rate, std::memory_order_release);
    }
}

void Mixer::Drain() {
    _queue.Consume([this](const Command& command) { Forget(command); });
    while (_voiceCount > 0) {
        EndVoice(_voiceCount - 1);
    }
}

} // namespace TolAudio
