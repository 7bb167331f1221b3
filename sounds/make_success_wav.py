#!/usr/bin/env python3
"""Writes sounds/success.wav, the plug-in's built-in success sound.

A short two-note chime: 24-bit mono PCM at 44.1 kHz, one second long. It
peaks at 0.17 of full scale about 65 ms in, as the second note enters, dies
away during the first half second and is digital silence in the second half.
The file carries a 52-byte "junk" chunk between "fmt " and "data", as the
shipped resource always has. Pure arithmetic, so every run writes the same
bytes: python3 sounds/make_success_wav.py [output]
"""
import math
import struct
import sys

RATE = 44100
FRAMES = RATE            # exactly one second
PEAK = 0.17              # of full scale
FULL_SCALE = (1 << 23) - 1
SILENT_FROM = RATE // 2  # the second half is all zero


def chime(t):
    """The sound at time t seconds, before scaling."""
    attack = min(1.0, t / 0.004)
    first = math.sin(2 * math.pi * 1318.51 * t) * math.exp(-t / 0.070)
    # The second note enters after 60 ms and rings a little longer.
    late = t - 0.060
    second = 0.0
    if late >= 0:
        second = 0.8 * math.sin(2 * math.pi * 1760.0 * late) * math.exp(-late / 0.080) * min(1.0, late / 0.004)
    # A raised-cosine fade closes the tail before the silent half.
    fade = 1.0
    if t >= 0.40:
        fade = 0.5 * (1 + math.cos(math.pi * min(1.0, (t - 0.40) / 0.10)))
    return attack * (first + second) * fade


def samples():
    raw = [chime(i / RATE) if i < SILENT_FROM else 0.0 for i in range(FRAMES)]
    scale = PEAK * FULL_SCALE / max(abs(v) for v in raw)
    return [int(round(v * scale)) for v in raw]


def wave_bytes():
    data = b"".join(struct.pack("<i", s)[:3] for s in samples())
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 3, 3, 24)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"junk" + struct.pack("<I", 52) + bytes(52)
            + b"data" + struct.pack("<I", len(data)) + data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "sounds/success.wav"
    with open(out, "wb") as f:
        f.write(wave_bytes())
