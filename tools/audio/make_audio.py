#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Synthesises the game's sound effects and its background music loop.

Writes
  content/Sounds/<Name>.wav   nine effects, 16-bit PCM, 44.1 kHz, mono:
                              Tile, Wrong, Match, Undo, Hint, Layer, Shuffle, Win, Button
  content/Music/Main.ogg      one calm loop, 96 s, 44.1 kHz, stereo, Ogg Vorbis

Everything is computed from the descriptions in this file: no samples, no network. Noise
comes from a counter-based hash and note choices from a seeded random.Random, so the same
script writes the same bytes on every run (the music's bytes also depend on the installed
oggenc, see below).

Effects. Each one is built from damped sine modes, bell partials or filtered noise, then
  - given a raised-cosine fade-in (a few ms) and a fade-out that ends on exact silence, so
    neither end clicks;
  - scaled to a common loudness: the RMS of its loudest 100 ms window is brought to
    LOUDNESS_DBFS plus a small per-effect offset (a button click is meant to sit a little
    under a winning arpeggio), but never so far that the peak passes PEAK_CEILING_DBFS.

Music. 60 beats a minute: a slow pad progression (D, Bm, G, A, two bars each) under a
sparse plucked melody on the D major pentatonic scale and a soft bass, with a stereo echo and a small
room reverb. The loop is periodic by construction: every note's tail that runs past the
end is folded back onto the start, and the echo and reverb are circular convolutions over
the loop length (computed with FFTs), so sample N-1 leads into sample 0 exactly as any
sample leads into the next. The rendered PCM is written to a temporary WAV and encoded with
`oggenc -q 4 -s 1` (fixed stream serial, so no random bytes); a 96 s stereo WAV would be
about 17 MB.

Usage:
  /usr/bin/python3 tools/audio/make_audio.py          write the files and print their figures
  /usr/bin/python3 tools/audio/make_audio.py --check  write nothing; render again, compare
                                                      with the files and fail if they differ
                                                      or a figure is out of bounds

Needs /usr/bin/python3 with python3-numpy, and oggenc/oggdec (Debian package vorbis-tools).
"""

import argparse
import io
import math
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np

REPO = Path(__file__).resolve().parents[2]
SOUNDS_DIR = REPO / "content" / "Sounds"
MUSIC_DIR = REPO / "content" / "Music"
MUSIC_FILE = MUSIC_DIR / "Main.ogg"

RATE = 44100
LOUDNESS_DBFS = -20.0  # RMS of the loudest 100 ms of every effect (plus its offset)
LOUDNESS_WINDOW = 0.100
PEAK_CEILING_DBFS = -3.0  # effects and music never go above this
MUSIC_RMS_DBFS = -23.0  # whole-loop RMS; the music sits under the effects
OGG_QUALITY = "4"

# Bounds that --check enforces.
PEAK_LIMIT_DBFS = -1.0
LOUDNESS_TOLERANCE_DB = 1.0
EFFECT_MAX_SECONDS = 2.0
MUSIC_MIN_SECONDS = 90.0
SIZE_LIMIT_BYTES = 6 * 1024 * 1024


# ---------------------------------------------------------------------------------------
# Building blocks


def hash_noise(n, seed):
    """n uniform values in [-1, 1) from a splitmix64 hash of (seed, index)."""
    golden = np.uint64(0x9E3779B97F4A7C15)
    with np.errstate(over="ignore"):
        z = (np.arange(n, dtype=np.uint64) + np.uint64(seed) * np.uint64(1 << 32)) * golden
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z = z ^ (z >> np.uint64(31))
    return (z >> np.uint64(11)).astype(np.float64) * (2.0 / float(1 << 53)) - 1.0


def samples(seconds):
    return int(round(seconds * RATE))


def time_axis(seconds):
    return np.arange(samples(seconds)) / RATE


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def ramp_in(n, seconds):
    """Raised-cosine rise from 0 to 1 over the first `seconds`, then 1."""
    env = np.ones(n)
    k = min(n, max(1, samples(seconds)))
    env[:k] = 0.5 - 0.5 * np.cos(np.pi * np.arange(k) / k)
    return env


def ramp_out(n, seconds):
    """1, then a raised-cosine fall that reaches exactly 0 on the last sample."""
    env = np.ones(n)
    k = min(n, max(2, samples(seconds)))
    env[n - k :] = 0.5 + 0.5 * np.cos(np.pi * np.arange(k) / (k - 1))
    return env


def damped(t, hz, tau, amp=1.0, phase=0.0):
    """A decaying sine mode."""
    return amp * np.sin(2.0 * np.pi * hz * t + phase) * np.exp(-t / tau)


def svf(x, cutoff, q, mode):
    """Trapezoidal state-variable filter; cutoff may be a scalar or one value per sample."""
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), x.shape)
    g_all = np.tan(np.pi * np.minimum(cutoff, 0.45 * RATE) / RATE)
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = np.empty_like(x)
    for i in range(len(x)):
        g = g_all[i]
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = x[i] - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = v1
        else:
            out[i] = x[i] - k * v1 - v2
    return out


def place(buffer, signal, at_seconds):
    """Adds `signal` into `buffer` starting at `at_seconds` (cut at the buffer's end)."""
    start = samples(at_seconds)
    end = min(len(buffer), start + len(signal))
    buffer[start:end] += signal[: end - start]


def finish(x, fade_in=0.002, fade_out=0.02):
    """Blocks DC with a gentle high-pass and applies the end fades, so the first and last
    samples are silent."""
    x = svf(x, 25.0, 0.707, "high")
    return x * ramp_in(len(x), fade_in) * ramp_out(len(x), fade_out)


# ---------------------------------------------------------------------------------------
# Effects


def wood_tap(pitch=1.0, brightness=1.0, length=0.16, seed=1):
    """A small bamboo/wooden tap: the modes of a free bar (1 : 2.76 : 5.40) plus a thump."""
    t = time_axis(length)
    f = 880.0 * pitch
    x = damped(t, f, 0.040)
    x += damped(t, f * 2.756, 0.016, 0.42 * brightness, 0.3)
    x += damped(t, f * 5.404, 0.007, 0.16 * brightness, 0.7)
    x += damped(t, 310.0 * pitch, 0.018, 0.35)
    click = hash_noise(len(t), seed) * np.exp(-t / 0.0015) * 0.35 * brightness
    x += svf(click, 3000.0, 0.7, "low")
    return x * ramp_in(len(t), 0.0008) * ramp_out(len(t), 0.35 * length)


def make_tile():
    return finish(wood_tap(), fade_in=0.0008, fade_out=0.03)


def make_button():
    t = time_axis(0.06)
    x = damped(t, 2100.0, 0.0055)
    x += damped(t, 3650.0, 0.0030, 0.5, 0.5)
    x += svf(hash_noise(len(t), 9) * np.exp(-t / 0.001), 4000.0, 0.7, "low") * 0.3
    return finish(x * ramp_in(len(t), 0.0006), fade_in=0.0006, fade_out=0.015)


def thud(t, start_hz, end_hz, seed):
    """A muted low knock: a sine falling in pitch, a short body mode and soft noise."""
    glide = end_hz + (start_hz - end_hz) * np.exp(-t / 0.025)
    phase = 2.0 * np.pi * np.cumsum(glide) / RATE
    x = np.sin(phase) * np.exp(-t / 0.065)
    x += damped(t, start_hz * 1.55, 0.022, 0.3)
    x += svf(hash_noise(len(t), seed) * np.exp(-t / 0.012), 500.0, 0.7, "low") * 0.8
    return x * ramp_in(len(t), 0.0015) * ramp_out(len(t), 0.08)


def make_wrong():
    out = np.zeros(samples(0.42))
    t = time_axis(0.28)
    place(out, thud(t, 230.0, 140.0, 21), 0.0)
    place(out, 0.8 * thud(t, 205.0, 125.0, 22), 0.13)
    return finish(out, fade_out=0.04)


def chime_note(hz, length, tau=0.36):
    """A clear chime: nearly harmonic partials with faster-decaying overtones."""
    t = time_axis(length)
    x = damped(t, hz, tau)
    x += damped(t, hz * 2.0, tau * 0.45, 0.22, 0.4)
    x += damped(t, hz * 3.01, tau * 0.25, 0.09, 1.1)
    x += damped(t, hz * 4.18, tau * 0.12, 0.05, 2.0)
    return x * ramp_in(len(t), 0.002) * ramp_out(len(t), 0.4 * length)


def make_match():
    out = np.zeros(samples(0.95))
    place(out, 0.85 * chime_note(midi_hz(81), 0.85), 0.0)  # A5
    place(out, chime_note(midi_hz(88), 0.85), 0.085)  # E6
    return finish(out, fade_out=0.25)


def make_hint():
    t = time_axis(1.25)
    f = midi_hz(86)  # D6
    x = damped(t, f, 0.55)
    x += damped(t, f * 1.0016, 0.55, 0.6, 1.0)  # a slow beat for shimmer
    x += damped(t, f * 0.5, 0.7, 0.18, 0.2)  # the hum below
    x += damped(t, f * 2.0, 0.25, 0.2, 0.5)
    x += damped(t, f * 2.76, 0.12, 0.07, 1.7)
    x += damped(t, f * 5.40, 0.05, 0.025, 2.3)
    x *= ramp_in(len(t), 0.006)
    return finish(x, fade_in=0.006, fade_out=0.3)


def swept_noise(length, start_hz, end_hz, q, seed):
    """Band-passed noise whose centre glides exponentially from start_hz to end_hz, with
    the top above 6 kHz taken off so that it breathes rather than hisses."""
    n = samples(length)
    centre = start_hz * (end_hz / start_hz) ** (np.arange(n) / max(1, n - 1))
    return svf(svf(hash_noise(n, seed), centre, q, "band"), 6000.0, 0.707, "low")


def make_undo():
    # A swish played backwards: it swells towards the end and drops away quickly, while
    # its pitch falls, as a rewind does.
    length = 0.34
    t = time_axis(length)
    x = swept_noise(length, 4200.0, 650.0, 2.2, 31)
    swell = np.exp((t - t[-1]) / 0.075)
    x *= swell * ramp_out(len(t), 0.045)
    return finish(x, fade_in=0.01, fade_out=0.045)


def make_layer():
    # A short airy rise that lands on a light tick: one per layer as the board builds.
    out = np.zeros(samples(0.24))
    length = 0.13
    t = time_axis(length)
    whoosh = swept_noise(length, 900.0, 3200.0, 1.4, 41)
    whoosh *= np.sin(np.pi * t / length) ** 2
    place(out, whoosh, 0.0)
    place(out, 0.55 * wood_tap(pitch=1.45, brightness=0.6, length=0.1, seed=42), 0.105)
    return finish(out, fade_in=0.004, fade_out=0.03)


def make_shuffle():
    # A quick rattle of small taps at uneven spacing and pitch, swelling then thinning.
    rng = random.Random(51)
    out = np.zeros(samples(0.72))
    at = 0.0
    for i in range(12):
        pitch = 0.85 + 0.4 * rng.random()
        level = (0.55 + 0.45 * rng.random()) * math.sin(math.pi * (i + 0.7) / 12.4)
        tap = wood_tap(pitch=pitch, brightness=0.8, length=0.12, seed=52 + i)
        place(out, level * tap, at)
        at += 0.032 + 0.026 * rng.random()
    return finish(out, fade_in=0.001, fade_out=0.05)


def pluck_bell(hz, length, tau):
    t = time_axis(length)
    x = damped(t, hz, tau)
    x += damped(t, hz * 2.0, tau * 0.4, 0.3, 0.3)
    x += damped(t, hz * 3.0, tau * 0.2, 0.12, 0.9)
    x += damped(t, hz * 4.2, tau * 0.08, 0.06, 1.9)
    return x * ramp_in(len(t), 0.002) * ramp_out(len(t), 0.4 * length)


def make_win():
    out = np.zeros(samples(1.8))
    notes = [74, 78, 81, 86, 90]  # D5 F#5 A5 D6 F#6
    for i, note in enumerate(notes):
        last = i == len(notes) - 1
        tone = pluck_bell(midi_hz(note), 1.6 if last else 0.9, 0.6 if last else 0.32)
        place(out, (1.0 if last else 0.8) * tone, i * 0.085)
    # A soft D chord under the last note keeps the ending round.
    chord = sum(chime_note(midi_hz(n), 1.4, tau=0.5) for n in (62, 69, 74))
    place(out, 0.18 * chord, 0.34)
    return finish(out, fade_in=0.002, fade_out=0.35)


# name -> (builder, loudness offset in dB relative to LOUDNESS_DBFS)
EFFECTS = {
    "Tile": (make_tile, 0.0),
    "Wrong": (make_wrong, -1.0),
    "Match": (make_match, 0.0),
    "Undo": (make_undo, -1.5),
    "Hint": (make_hint, -1.0),
    "Layer": (make_layer, -3.0),
    "Shuffle": (make_shuffle, -1.0),
    "Win": (make_win, 0.0),
    "Button": (make_button, -4.0),
}


# ---------------------------------------------------------------------------------------
# Music

BEAT = RATE  # 60 beats a minute: one beat is one second
BAR = 4 * BEAT
BARS = 24
LOOP = BARS * BAR  # 96 s

# (pad voicing, bass note, melody chord tones), two bars each; D major pentatonic on top.
CHORDS = [
    ([50, 57, 64, 66], 38, [62, 66, 69]),  # D add9
    ([47, 54, 62, 64], 35, [59, 62, 66]),  # Bm add11
    ([43, 50, 59, 66], 43, [59, 62, 66]),  # G maj7
    ([45, 52, 59, 62], 33, [57, 64, 59]),  # A sus4 add9
]
SCALE = [62, 64, 66, 69, 71]  # D E F# A B
MELODY_NOTES = [n + 12 * o for o in (0, 1) for n in SCALE] + [86]  # D5 .. D6


def fold(buffer):
    """Wraps a buffer longer than the loop onto the loop: tails re-enter at the start."""
    out = np.zeros((buffer.shape[0], LOOP))
    for start in range(0, buffer.shape[1], LOOP):
        chunk = buffer[:, start : start + LOOP]
        out[:, : chunk.shape[1]] += chunk
    return out


def pan_gains(pan):
    """Constant-power gains for pan in [-1, 1]."""
    angle = (pan + 1.0) * math.pi / 4.0
    return math.cos(angle), math.sin(angle)


def pad_note(hz, length, attack, release, detune_cents, seed):
    """A warm pad voice: a few harmonics, slowly breathing; release is part of `length`."""
    n = samples(length)
    t = np.arange(n) / RATE
    rng = random.Random(seed)
    hz *= 2.0 ** (detune_cents / 1200.0)
    x = np.zeros(n)
    for h, amp in ((1, 1.0), (2, 0.32), (3, 0.12), (4, 0.05)):
        x += amp * np.sin(2.0 * np.pi * hz * h * t + 2.0 * math.pi * rng.random())
    rate_hz = 0.11 + 0.05 * rng.random()
    breathe = 1.0 + 0.12 * np.sin(2.0 * np.pi * rate_hz * t + 6.0 * rng.random())
    env = ramp_in(n, attack)
    hold = n - samples(release)
    env[hold:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(n - hold) / (n - hold - 1))
    return x * breathe * env


def render_pads(buffer):
    chord_len = 2 * BAR
    for index in range(BARS // 2):
        voicing, _, _ = CHORDS[index % len(CHORDS)]
        start = index * chord_len
        for v, note in enumerate(voicing):
            for side, cents in ((0, -4.0), (1, 4.0)):
                seed = 1000 + index * 16 + v * 2 + side
                tone = pad_note(midi_hz(note), 8.0 + 3.0, 2.5, 3.5, cents, seed)
                gains = (0.8, 0.45) if side == 0 else (0.45, 0.8)
                end = start + len(tone)
                buffer[0, start:end] += 0.05 * gains[0] * tone
                buffer[1, start:end] += 0.05 * gains[1] * tone


def render_bass(buffer):
    for bar in range(BARS):
        _, root, _ = CHORDS[(bar // 2) % len(CHORDS)]
        n = samples(4.5)
        t = np.arange(n) / RATE
        hz = midi_hz(root)
        x = np.sin(2.0 * np.pi * hz * t) + 0.25 * np.sin(4.0 * np.pi * hz * t + 0.5)
        x *= np.exp(-t / 1.6) * ramp_in(n, 0.03) * ramp_out(n, 0.5)
        level = 0.16 if bar % 2 == 0 else 0.11
        start = bar * BAR
        buffer[:, start : start + n] += level * x


def pluck(hz, seconds, seed):
    """A kalimba-like pluck: soft attack, partials that fade faster than the fundamental."""
    n = samples(seconds)
    t = np.arange(n) / RATE
    x = np.sin(2.0 * np.pi * hz * t) * np.exp(-t / 0.9)
    x += 0.28 * np.sin(2.0 * np.pi * hz * 2.0 * t + 0.4) * np.exp(-t / 0.28)
    x += 0.10 * np.sin(2.0 * np.pi * hz * 3.0 * t + 1.3) * np.exp(-t / 0.12)
    x += 0.05 * np.sin(2.0 * np.pi * hz * 5.95 * t + 2.1) * np.exp(-t / 0.04)
    k = samples(0.02)
    thump = svf(hash_noise(k, seed) * np.exp(-np.arange(k) / (0.003 * RATE)), 1500.0, 0.7, "low")
    x[: len(thump)] += 0.08 * thump
    return x * ramp_in(n, 0.004) * ramp_out(n, 0.3)


# Rhythm cells over one bar in eighth notes (1 = play); several rests keep it unhurried.
RHYTHMS = [
    [1, 0, 0, 0, 1, 0, 0, 0],
    [1, 0, 0, 1, 0, 0, 1, 0],
    [1, 0, 1, 0, 0, 0, 1, 0],
    [0, 0, 1, 0, 1, 0, 0, 0],
    [1, 0, 0, 0, 0, 0, 1, 1],
    [1, 0, 0, 0, 0, 0, 0, 0],
]


def melody_events():
    """(start sample, midi note, level, pan) for the plucked line, from a seeded walk."""
    rng = random.Random(2024)
    events = []
    position = 5  # index into MELODY_NOTES
    for bar in range(BARS):
        _, _, tones = CHORDS[(bar // 2) % len(CHORDS)]
        pass_number = bar // 8  # the progression runs three times
        cell = RHYTHMS[int(rng.random() * len(RHYTHMS))]
        if pass_number == 2 and bar % 2 == 1:
            cell = RHYTHMS[5]  # the last pass thins out before the loop returns
        for step, hit in enumerate(cell):
            if not hit:
                continue
            move = [-2, -1, -1, 0, 1, 1, 2][int(rng.random() * 7)]
            position = min(len(MELODY_NOTES) - 1, max(0, position + move))
            note = MELODY_NOTES[position]
            if step in (0, 4):  # strong beats land on a chord tone
                candidates = [m for m in MELODY_NOTES if m % 12 in {c % 12 for c in tones}]
                note = min(candidates, key=lambda m: (abs(m - note), m))
                position = MELODY_NOTES.index(note)
            level = 0.75 + 0.25 * rng.random()
            if step not in (0, 4):
                level *= 0.8
            pan = -0.45 + 0.9 * rng.random()
            events.append((bar * BAR + step * BEAT // 2, note, level, pan))
    return events


def render_melody(buffer):
    for i, (start, note, level, pan) in enumerate(melody_events()):
        tone = pluck(midi_hz(note), 3.2, 5000 + i)
        left, right = pan_gains(pan)
        buffer[0, start : start + len(tone)] += 0.2 * level * left * tone
        buffer[1, start : start + len(tone)] += 0.2 * level * right * tone


def circular_echo(x, delay_seconds, feedback):
    """y = x + feedback * y delayed, on a periodic signal: Y = X / (1 - f e^{-iwd})."""
    d = samples(delay_seconds)
    spectrum = np.fft.rfft(x)
    w = 2.0 * np.pi * np.arange(len(spectrum)) / len(x)
    echoes = feedback * np.exp(-1j * w * d) / (1.0 - feedback * np.exp(-1j * w * d))
    return np.fft.irfft(spectrum * echoes, n=len(x))


def reverb_ir(seconds, decay_60, seed):
    """A diffuse room tail: hash noise, smoothed, with an exponential decay to -60 dB."""
    n = samples(seconds)
    t = np.arange(n) / RATE
    noise = hash_noise(n, seed)
    kernel = np.ones(6) / 6.0  # a gentle low-pass so the tail is not hissy
    noise = np.convolve(noise, kernel, mode="same")
    ir = noise * np.exp(-t * 6.9 / decay_60) * ramp_in(n, 0.01)
    pre = samples(0.018)
    return np.concatenate([np.zeros(pre), ir])


def circular_convolve(x, ir):
    padded = np.zeros(len(x))
    padded[: len(ir)] = ir
    return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(padded), n=len(x))


def render_music():
    """The loop as float stereo, shape (2, LOOP), already scaled to MUSIC_RMS_DBFS."""
    tail = 12 * RATE
    pads = np.zeros((2, LOOP + tail))
    render_pads(pads)
    bass = np.zeros((2, LOOP + tail))
    render_bass(bass)
    melody = np.zeros((2, LOOP + tail))
    render_melody(melody)
    pads, bass, melody = fold(pads), fold(bass), fold(melody)

    echo = np.stack(
        [circular_echo(melody[0], 0.75, 0.32), circular_echo(melody[1], 1.0, 0.30)]
    )
    dry = pads + bass + melody + 0.35 * echo
    wet = np.stack(
        [
            circular_convolve(dry[0], reverb_ir(3.0, 2.6, 71)),
            circular_convolve(dry[1], reverb_ir(3.0, 2.6, 72)),
        ]
    )
    wet *= rms(dry) / max(rms(wet), 1e-12)
    mix = dry + 0.45 * wet
    mix -= mix.mean(axis=1, keepdims=True)
    return mix * (10.0 ** (MUSIC_RMS_DBFS / 20.0) / rms(mix))


# ---------------------------------------------------------------------------------------
# Levels, files and figures


def rms(x):
    return float(np.sqrt(np.mean(np.square(x))))


def db(value):
    return 20.0 * math.log10(max(value, 1e-12))


def loudness(x):
    """RMS of the loudest LOUDNESS_WINDOW of a mono signal (zero-padded if shorter)."""
    n = samples(LOUDNESS_WINDOW)
    padded = np.concatenate([x, np.zeros(n)])
    energy = np.concatenate([[0.0], np.cumsum(np.square(padded))])
    window = energy[n:] - energy[:-n]
    return math.sqrt(max(float(window.max()), 0.0) / n)


def normalise_effect(x, offset_db):
    target = 10.0 ** ((LOUDNESS_DBFS + offset_db) / 20.0)
    gain = target / loudness(x)
    ceiling = 10.0 ** (PEAK_CEILING_DBFS / 20.0)
    gain = min(gain, ceiling / float(np.max(np.abs(x))))
    return x * gain


def to_pcm16(x):
    """Float in [-1, 1] to little-endian int16 by rounding (no dither, so no randomness)."""
    ints = np.clip(np.round(x * 32767.0), -32767, 32767).astype("<i2")
    if ints.ndim == 2:
        ints = ints.T  # interleave channels
    return ints.tobytes()


def wav_bytes(x):
    channels = 1 if x.ndim == 1 else x.shape[0]
    data = to_pcm16(x)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    block = 2 * channels
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, RATE, RATE * block, block, 16)
    header += b"data" + struct.pack("<I", len(data))
    return header + data


def read_wav(data):
    """(samples as float array of shape (channels, n), rate) from 16-bit PCM WAV bytes."""
    with wave.open(io.BytesIO(data), "rb") as f:
        if f.getsampwidth() != 2:
            raise ValueError("not 16-bit PCM")
        channels, rate = f.getnchannels(), f.getframerate()
        data = np.frombuffer(f.readframes(f.getnframes()), dtype="<i2")
    return data.reshape(-1, channels).T.astype(np.float64) / 32767.0, rate


def require_tool(name):
    path = shutil.which(name)
    if path is None:
        sys.exit(f"make_audio: '{name}' is not installed (Debian package vorbis-tools)")
    return path


def encode_ogg(pcm_wav):
    oggenc = require_tool("oggenc")
    with tempfile.TemporaryDirectory() as tmp:
        source = Path(tmp) / "music.wav"
        target = Path(tmp) / "music.ogg"
        source.write_bytes(pcm_wav)
        command = [oggenc, "--quiet", "-q", OGG_QUALITY, "-s", "1", "-o", str(target), str(source)]
        subprocess.run(command, check=True)
        return target.read_bytes()


def decode_ogg(ogg):
    oggdec = require_tool("oggdec")
    with tempfile.TemporaryDirectory() as tmp:
        source = Path(tmp) / "music.ogg"
        target = Path(tmp) / "music.wav"
        source.write_bytes(ogg)
        subprocess.run([oggdec, "--quiet", "-o", str(target), str(source)], check=True)
        return read_wav(target.read_bytes())


def seam_figures(x, percentile):
    """How the loop's seam compares with every other pair of neighbouring frames.

    Returns (seam step, step bound, seam bend, bend bound) in full-scale units: the step is
    the largest change from one frame to the next over the channels, the bend the largest
    second difference (a click shows up in both); each bound is the 99.9th percentile of
    the same figure over the frames inside the loop (100 for the largest)."""
    wrapped = np.concatenate([x[:, -2:], x[:, :2]], axis=1)  # frames N-2, N-1, 0, 1
    step = float(np.max(np.abs(wrapped[:, 2] - wrapped[:, 1])))
    bend = float(np.max(np.abs(np.diff(wrapped, n=2, axis=1))))
    inner_step = np.percentile(np.max(np.abs(np.diff(x, axis=1)), axis=0), percentile)
    inner_bend = np.percentile(np.max(np.abs(np.diff(x, n=2, axis=1)), axis=0), percentile)
    return step, float(inner_step), bend, float(inner_bend)


def render_effects():
    return {name: normalise_effect(build(), offset) for name, (build, offset) in EFFECTS.items()}


def effect_figures(name, x, offset_db, problems):
    duration = len(x) / RATE
    peak = db(float(np.max(np.abs(x))))
    level = db(loudness(x))
    target = LOUDNESS_DBFS + offset_db
    edges = max(abs(x[0]), abs(x[-1])) * 32767.0
    print(f"  {name:8s} {duration:6.3f} s  mono    peak {peak:6.2f} dBFS  RMS {db(rms(x)):6.2f} dBFS  "
          f"loudest 100 ms {level:6.2f} dBFS (target {target:6.2f})  end samples {edges:.0f} LSB")
    if peak >= PEAK_LIMIT_DBFS:
        problems.append(f"{name}: peak {peak:.2f} dBFS is not below {PEAK_LIMIT_DBFS} dBFS")
    if abs(level - target) > LOUDNESS_TOLERANCE_DB:
        problems.append(f"{name}: loudness {level:.2f} dBFS is off its target {target:.2f} dBFS")
    if not 0.03 <= duration <= EFFECT_MAX_SECONDS:
        problems.append(f"{name}: duration {duration:.3f} s is out of bounds")
    if edges > 1.0:
        problems.append(f"{name}: first or last sample is not silent ({edges:.0f} LSB)")


def music_figures(x, rate, label, percentile, problems):
    duration = x.shape[1] / rate
    peak = db(float(np.max(np.abs(x))))
    step, step_bound, bend, bend_bound = seam_figures(x, percentile)
    lsb = 32767.0
    print(f"  {label:8s} {duration:6.3f} s  {x.shape[0]} ch    peak {peak:6.2f} dBFS  RMS {db(rms(x)):6.2f} dBFS  "
          f"loop seam: jump {step * lsb:.0f} LSB ({db(step):.1f} dBFS), second difference {bend * lsb:.0f} LSB; "
          f"{percentile:g}% of the loop's own: {step_bound * lsb:.0f} / {bend_bound * lsb:.0f} LSB")
    if rate != RATE or x.shape[0] != 2:
        problems.append(f"{label}: expected {RATE} Hz stereo, found {rate} Hz, {x.shape[0]} channels")
    if duration < MUSIC_MIN_SECONDS:
        problems.append(f"{label}: {duration:.1f} s is shorter than {MUSIC_MIN_SECONDS} s")
    if x.shape[1] != LOOP:
        problems.append(f"{label}: {x.shape[1]} frames, expected exactly {LOOP}")
    if peak >= PEAK_LIMIT_DBFS:
        problems.append(f"{label}: peak {peak:.2f} dBFS is not below {PEAK_LIMIT_DBFS} dBFS")
    if step > step_bound or bend > bend_bound:
        problems.append(f"{label}: the loop seam (jump {step * lsb:.0f} LSB, second difference {bend * lsb:.0f} LSB) "
                        f"is rougher than {percentile:g}% of the loop ({step_bound * lsb:.0f} / {bend_bound * lsb:.0f} LSB)")

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument(
        "--check", action="store_true", help="write nothing; fail if files differ or figures are out of bounds"
    )
    args = parser.parse_args()

    effects = render_effects()
    music = render_music()
    music_wav = wav_bytes(music)
    files = {SOUNDS_DIR / f"{name}.wav": wav_bytes(x) for name, x in effects.items()}
    files[MUSIC_FILE] = encode_ogg(music_wav)

    problems = []
    if args.check:
        for path, data in files.items():
            if not path.exists():
                problems.append(f"{path.relative_to(REPO)} is missing")
            elif path.read_bytes() != data:
                problems.append(f"{path.relative_to(REPO)} differs from what the script renders")
    else:
        SOUNDS_DIR.mkdir(parents=True, exist_ok=True)
        MUSIC_DIR.mkdir(parents=True, exist_ok=True)
        for path, data in files.items():
            path.write_bytes(data)
            print(f"wrote {path.relative_to(REPO)} ({len(data)} bytes)")

    print("effects (16-bit, as written):")
    for name, (_, offset) in EFFECTS.items():
        pcm, rate = read_wav(files[SOUNDS_DIR / f"{name}.wav"])
        if rate != RATE or pcm.shape[0] != 1:
            problems.append(f"{name}: expected {RATE} Hz mono")
        effect_figures(name, pcm[0], offset, problems)

    print("music:")
    pcm, rate = read_wav(music_wav)
    # The rendered loop is periodic, so its seam must look like any ordinary step; the
    # encoder adds its own small error everywhere, so after decoding the seam need only be
    # no rougher than the roughest step inside the loop.
    music_figures(pcm, rate, "PCM", 99.9, problems)
    decoded, rate = decode_ogg(files[MUSIC_FILE])
    music_figures(decoded, rate, "Main.ogg", 100, problems)

    total = sum(p.stat().st_size for d in (SOUNDS_DIR, MUSIC_DIR) if d.is_dir() for p in d.iterdir())
    print(f"content/Sounds + content/Music: {total} bytes")
    if total > SIZE_LIMIT_BYTES:
        problems.append(f"audio content is {total} bytes, over {SIZE_LIMIT_BYTES}")

    if problems:
        print("\nFAILED:", file=sys.stderr)
        for p in problems:
            print(f"  {p}", file=sys.stderr)
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
