#!/usr/bin/env python3
"""Writes assets/jingle.wav, the framework's built-in "Jingle" sound.

A rising four-note arpeggio (C5, E5, G5, C6) of soft bell-like tones with a
fifth, long note, synthesised from sine partials with an exponential decay.
Mono, 16-bit, 44,100 Hz PCM; 83,728 frames (about 1.9 s), so the whole file
is 167,500 bytes with the plain 44-byte header ("fmt " right after the RIFF
header, "data" right after "fmt "). Deterministic: rerunning it rewrites the
same bytes.

Usage: tools/jingle/make_jingle.py [output path]
"""
import math
import struct
import sys
import wave

RATE = 44100
FRAMES = 83728
# (start second, frequency in Hz, decay time constant in seconds)
NOTES = [
    (0.00, 523.25, 0.25),
    (0.18, 659.25, 0.25),
    (0.36, 783.99, 0.25),
    (0.54, 1046.50, 0.45),
    (0.90, 1318.51, 0.35),
]
PARTIALS = [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12)]


def sample(t):
    value = 0.0
    for start, frequency, decay in NOTES:
        local = t - start
        if local < 0.0:
            continue
        # A 5 ms attack avoids a click at each note's start.
        envelope = min(local / 0.005, 1.0) * math.exp(-local / decay)
        for ratio, level in PARTIALS:
            value += level * envelope * math.sin(2.0 * math.pi * frequency * ratio * local)
    # A 50 ms fade at the very end lets the last note land on silence.
    remaining = FRAMES / RATE - t
    return value * min(remaining / 0.05, 1.0)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "assets/jingle.wav"
    frames = bytearray()
    for index in range(FRAMES):
        value = int(round(0.3 * 32767 * sample(index / RATE)))
        frames += struct.pack("<h", max(-32768, min(32767, value)))
    with wave.open(path, "wb") as output:
        output.setnchannels(1)
        output.setsampwidth(2)
        output.setframerate(RATE)
        output.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
