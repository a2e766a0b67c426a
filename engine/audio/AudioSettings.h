#pragma once

#include <cstdint>

namespace Engine {

class AudioMixer;

// The output configuration of the engine's audio.
struct AudioConfiguration {
    int sampleRate = 48000;
    int dspBufferSize = 256; // frames per device buffer
    bool operator==(const AudioConfiguration&) const = default;
};

// The engine's audio output: one mixer on its own SDL2 device (or the manual device), opened on first use. The
// device is chosen by the setting "AudioDevice": "manual" renders only when asked (headless runs and tests), anything
// else opens SDL's default device, falling back to the dummy driver without a sound card. Main thread.
class AudioSettings {
public:
    static int outputSampleRate();
    // Seconds of the engine mixer's clock: frames rendered over the rate. Never goes back, also across Reset.
    static double dspTime();
    static AudioConfiguration GetConfiguration();
    // Reopens the device with the configuration; every source stops. False when it cannot be opened, in which case
    // the earlier configuration is opened again.
    static bool Reset(const AudioConfiguration& configuration);

    // The open mixer (opening the device first if needed); null when no device can be opened. Valid until the
    // next Reset or Shutdown.
    static AudioMixer* mixer();
    // Changes at each reopening; sources holding voices of an older one know that those have stopped.
    static uint64_t deviceGeneration();
    // Chooses the manual device (or not) from the next opening on.
    static void UseManualDevice(bool manual);
    static bool usingManualDevice();
    // Manual device (opened if needed): renders the next frames into out (2 x frames floats); 0 when the device is
    // not the manual one.
    static int RenderManual(float* out, int frames);
    // Manual device: renders up to `seconds` more of the clock (headless hosts call it once per frame with the
    // frame's step, so the engine's audio clock follows the manual clock).
    static void AdvanceManual(double seconds);
    // Closes the device; the next use opens it again.
    static void Shutdown();
};

} // namespace Engine
