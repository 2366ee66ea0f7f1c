#!/usr/bin/python3
"""Writes the game's sound clips into assets/sounds/ as 16-bit mono WAVE files at 22,050 Hz.

Run from anywhere: /usr/bin/python3 tools/content/sounds.py. The output is checked in (make content-check
fails naming a clip that is not what this makes). Each clip is a few partials with soft attacks and
exponential decays, so none of them clicks; the music is a short loop that ends where it starts.
"""

import io
import math
import os
import struct
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RATE = 22050


def note(semitones):
    """The frequency of a note `n` semitones above A4."""
    return 440.0 * 2 ** (semitones / 12.0)


C5, E5, G5, A5, B5, C6, E6, G6 = (note(n) for n in (3, 7, 10, 12, 14, 15, 19, 22))


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(frequency, seconds, decay, partials=((1, 1.0),), attack=0.004, glide=0.0):
    """A tone with the given partials (multiple, level), a short attack and an exponential decay;
    `glide` bends the pitch by that share over the tone."""
    count = int(seconds * RATE)
    out = []
    phase = [0.0] * len(partials)
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        fade = min(1.0, (count - i) / (0.004 * RATE))  # no click at the end
        f = frequency * (1.0 + glide * t / seconds)
        value = 0.0
        for k, (multiple, level) in enumerate(partials):
            phase[k] += 2 * math.pi * f * multiple / RATE
            value += level * math.sin(phase[k])
        out.append(value * envelope * fade)
    return out


def mix(*layers):
    """Layers given as (start seconds, samples, level)."""
    length = max(int(start * RATE) + len(samples) for start, samples, _ in layers)
    out = [0.0] * length
    for start, samples, level in layers:
        offset = int(start * RATE)
        for i, v in enumerate(samples):
            out[offset + i] += v * level
    return out


def wave_bytes(samples, peak=0.8):
    """16-bit mono WAVE of `samples`, scaled so that the loudest stands at `peak`."""
    top = max(1e-9, max(abs(v) for v in samples))
    scale = peak / top
    data = io.BytesIO()
    with wave.open(data, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * scale)) * 32767))
                                 for v in samples))
    return data.getvalue()


BELL = ((1, 1.0), (2.0, 0.35), (3.0, 0.12), (4.2, 0.06))
PLUCK = ((1, 1.0), (2, 0.4), (3, 0.15))
SOFT = ((1, 1.0), (2, 0.15))


def get():
    # Two bright bell notes a fourth apart, the second ringing out: a coin picked up.
    return mix((0.0, tone(B5, 0.12, 0.05, BELL), 0.7), (0.055, tone(E6, 0.32, 0.11, BELL), 1.0))


def fade_out(samples, seconds):
    """Brings the last `seconds` down to silence along a raised cosine, so a clip ends without a cut."""
    count = min(len(samples), int(seconds * RATE))
    start = len(samples) - count
    for i in range(count):
        samples[start + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / count)
    return samples


def refuse():
    # Two short low notes, the second lower: "not enough" as the runner reaches a door it cannot pay.
    return mix((0.0, tone(note(-5), 0.09, 0.05, SOFT, attack=0.004, glide=-0.05), 1.0),
               (0.11, tone(note(-9), 0.14, 0.06, SOFT, attack=0.004, glide=-0.08), 1.0))


def purchase():
    # A rising major arpeggio with a sparkle on top.
    notes = (C5, E5, G5, C6)
    layers = [(i * 0.07, tone(f, 0.4, 0.16, BELL), 0.8) for i, f in enumerate(notes)]
    layers.append((0.28, tone(G6, 0.35, 0.12, BELL), 0.35))
    return mix(*layers)


def victory():
    # A small fanfare: three quick notes, then a held chord that rings out and fades to silence.
    layers = [(0.0, tone(G5 / 2, 0.18, 0.08, PLUCK), 0.8), (0.12, tone(C5, 0.18, 0.08, PLUCK), 0.8),
              (0.24, tone(E5, 0.18, 0.08, PLUCK), 0.8)]
    for f in (C5, E5, G5, C6):
        layers.append((0.38, tone(f, 1.6, 0.5, BELL, attack=0.01), 0.45))
    return fade_out(mix(*layers), 0.6)


def button():
    # A soft pop.
    return tone(note(5), 0.07, 0.02, SOFT, attack=0.002, glide=0.6)


def music():
    # Eight bars of a gentle four-chord loop at 100 beats a minute: a soft pad and a plucked pattern.
    beat = 60.0 / 100.0
    bar = beat * 4
    chords = [(0, 4, 7), (-3, 0, 4), (5, 9, 12), (7, 11, 14)]  # I vi IV V, in semitones above C4
    layers = []
    for bar_index in range(8):
        chord = chords[bar_index % 4]
        start = bar_index * bar
        for semitones in chord:
            layers.append((start, tone(note(semitones - 9), bar, bar * 0.9, SOFT, attack=0.25), 0.12))
        for step in range(8):
            semitones = chord[(0, 1, 2, 1, 2, 1, 0, 2)[step]] + 12
            layers.append((start + step * beat / 2, tone(note(semitones - 9), 0.3, 0.1, PLUCK), 0.1))
    samples = mix(*layers)
    length = int(8 * bar * RATE)
    # Whatever rings past the end is folded onto the start, so the loop has no seam.
    looped = samples[:length]
    for i, v in enumerate(samples[length:]):
        looped[i] += v
    return looped


def clips():
    """Path under the project -> WAVE bytes of every clip."""
    made = {"Get": wave_bytes(get()), "Refuse": wave_bytes(refuse(), peak=0.6), "Purchase": wave_bytes(purchase()),
            "Victory": wave_bytes(victory()), "Button": wave_bytes(button(), peak=0.5),
            "Music": wave_bytes(music(), peak=0.5)}
    return {"assets/sounds/%s.wav" % name: data for name, data in made.items()}


def main():
    for relative, data in clips().items():
        path = os.path.join(ROOT, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
