#!/usr/bin/env python3
"""Writes the small WAV file the engine's clip decoding tests read: 8 stereo frames of 16-bit PCM at 22050 Hz whose
values are known exactly (left = 4096 * i - 16384, right = -(left) - 1, for frame i)."""
import struct
import sys
import wave

path = sys.argv[1] if len(sys.argv) > 1 else "engine/audio/tests/fixtures/stereo16.wav"
frames = b"".join(struct.pack("<hh", 4096 * i - 16384, -(4096 * i - 16384) - 1) for i in range(8))
with wave.open(path, "wb") as out:
    out.setnchannels(2)
    out.setsampwidth(2)
    out.setframerate(22050)
    out.writeframes(frames)
