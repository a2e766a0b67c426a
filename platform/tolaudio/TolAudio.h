/* The native low-latency audio output: a small C interface to a voice mixer with its own output clock.
 *
 * Sound data is handed over as interleaved stereo 32-bit float PCM and kept by the library behind an opaque handle.
 * Voices play sounds on channels, can start at an exact frame of the output clock (the DSP time, in seconds), and
 * are mixed onto one SDL2 audio device, or onto a manual device that renders only on request (environment variable
 * TOLAUDIO_DEVICE=manual at TolAudio_Create; see TolAudio_Manual_Render). TOLAUDIO_BUFFER_FRAMES sets the device
 * buffer in frames (default 256).
 *
 * Booleans are 32-bit integers, non-zero meaning true. Channels and mixers are unsigned 16-bit values; 0xFFFF as a
 * requested channel lets the library pick a free one (from 0x8000 up) and as a result means that nothing started.
 * Channels below 0x8000 are named by the caller; a play on a busy one replaces its voice.
 *
 * Every function may be called from any thread. Handles are independent of the output: they survive
 * TolAudio_Destroy, play on the next output, and may be released at any time. The zero handle is accepted
 * everywhere and plays nothing; a released handle is treated the same way.
 */
#ifndef TOLAUDIO_H
#define TOLAUDIO_H

#include <stdint.h>

#if defined(__GNUC__)
#define TOLAUDIO_API __attribute__((visibility("default")))
#else
#define TOLAUDIO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An opaque, pointer-sized sound handle; zero means no sound. */
typedef void* TolAudio_Handle;

/* The two mixers; every voice belongs to one, and each has its own gain. */
enum { TolAudio_MixerBuffered = 0, TolAudio_MixerInstant = 1 };

/* Both the invalid channel and the request for a channel of the library's choice. */
#define TOLAUDIO_CHANNEL_AUTO ((uint16_t)0xFFFF)

typedef void (*TolAudio_LogFunction)(const char* message);

/* Starts the output at sampleRate frames per second and its clock at 0. An output that exists is replaced. */
TOLAUDIO_API int32_t TolAudio_Create(int32_t sampleRate);
/* Stops and frees the output; voices end, handles stay valid. True when there was an output. */
TOLAUDIO_API int32_t TolAudio_Destroy(void);
/* True while an output exists. */
TOLAUDIO_API int32_t TolAudio_IsValid(void);
/* Suspends (non-zero) or resumes (0) the whole output; the clock stands still while paused. */
TOLAUDIO_API void TolAudio_Pause(int32_t paused);
TOLAUDIO_API int32_t TolAudio_IsPaused(void);

/* A handle holding no data yet (see TolAudio_LoadAudio). */
TOLAUDIO_API TolAudio_Handle TolAudio_CreateAudio(void);
/* Copies sampleCount stereo frames (2 x sampleCount floats; null means silence) at sampleRate frames per second into a
 * new sound. Zero on failure. */
TOLAUDIO_API TolAudio_Handle TolAudio_CreateAudioWithData(const float* samples, int32_t sampleCount,
                                                          int32_t sampleRate);
/* Frees the handle; a voice playing it ends on its own. False for the zero handle or an unknown one. */
TOLAUDIO_API int32_t TolAudio_ReleaseAudio(TolAudio_Handle audio);
TOLAUDIO_API int32_t TolAudio_ReleaseAllAudio(void);
/* Replaces the data of an existing handle, as TolAudio_CreateAudioWithData would make it. */
TOLAUDIO_API int32_t TolAudio_LoadAudio(TolAudio_Handle audio, const float* samples, int32_t sampleCount,
                                        int32_t sampleRate);
/* The number of frames the handle holds, as handed over; 0 for the zero handle or an unknown one. */
TOLAUDIO_API int32_t TolAudio_TestAudio(TolAudio_Handle audio);

/* Starts the sound at the next output frame. Returns the channel used, or 0xFFFF when nothing started. */
TOLAUDIO_API uint16_t TolAudio_Play(TolAudio_Handle audio, float volume, uint16_t mixer, uint16_t channel);
/* Starts the sound so that its first frame is output frame round(scheduledDspTime x rate); a time in the past starts
 * at the next frame, part-way into the sound. Nothing starts (0xFFFF) when no part of the sound is left. */
TOLAUDIO_API uint16_t TolAudio_PlayScheduled(TolAudio_Handle audio, double scheduledDspTime, float volume,
                                             uint16_t mixer, uint16_t channel);
/* Starts the sound delay seconds after the current output clock. */
TOLAUDIO_API uint16_t TolAudio_PlayDelayed(TolAudio_Handle audio, double delay, float volume, uint16_t mixer,
                                           uint16_t channel);
/* Silences the voice on the channel at once, also one whose start is still pending. Returns the channel, or 0xFFFF
 * for an invalid request. Stopping an idle channel is harmless. */
TOLAUDIO_API uint16_t TolAudio_Stop(uint16_t mixer, uint16_t channel);
TOLAUDIO_API int32_t TolAudio_SetVolume(uint16_t mixer, uint16_t channel, float volume);
/* The gain last given to the voice on the channel; 0 when the channel has none. */
TOLAUDIO_API float TolAudio_GetVolume(uint16_t mixer, uint16_t channel);
TOLAUDIO_API int32_t TolAudio_SetMixerVolume(uint16_t mixer, float volume);
TOLAUDIO_API float TolAudio_GetMixerVolume(uint16_t mixer);

/* Frames rendered since TolAudio_Create divided by the output rate; 0 without an output. Lock-free. */
TOLAUDIO_API double TolAudio_GetOutputDSPTime(void);
/* The device buffer, in seconds. */
TOLAUDIO_API double TolAudio_GetOutputBufferSize(void);
/* Audio rendered ahead of what is heard, in seconds (one buffer on a device, 0 on the manual device). */
TOLAUDIO_API double TolAudio_GetOutputBufferPadding(void);
/* The latency of the output as far as it can be known, in seconds. */
TOLAUDIO_API double TolAudio_GetOutputLatencyMeasured(void);
/* True when an output exists whose buffer is at most 10 ms long. */
TOLAUDIO_API int32_t TolAudio_IsLowLatency(void);
/* Receives the library's diagnostic lines (never from the audio callback); null turns them off. */
TOLAUDIO_API void TolAudio_SetDebugLogFunction(TolAudio_LogFunction logger);

/* Test export: on the manual device, mixes the next `frames` stereo frames into out (2 x frames floats, overwritten)
 * as the plain sum of each voice's samples times its gain, advances the clock, and returns the number of frames
 * mixed. Returns 0 (and writes silence) when there is no manual output or it is paused. */
TOLAUDIO_API int32_t TolAudio_Manual_Render(float* out, int32_t frames);

#ifdef __cplusplus
}
#endif

#endif
