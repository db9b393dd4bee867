#!/usr/bin/env python3
"""Checks that a recording holds the chords it should, for scripts/host-check.

usage: listen.py [--from-onset] FILE.wav FROM-TO=KEY,KEY,... [FROM-TO=KEY,...]

With --from-onset the spans count from the first sample that is loud enough, not from the start of the file. Each span (in seconds) must be loud enough, sound each of its keys (MIDI note numbers) within 24 dB of the loudest
note between C2 and C7, and sound every other key of the spans, and each key a semitone beside its own, at least
30 dB below that, unless that is an overtone of one of the span's keys. Prints what it measured; exits with 1 when a span fails."""

import math
import struct
import sys
import wave

LOUD_ENOUGH = -40.0  # dB of full scale, the peak of a span
PRESENT = 24.0  # dB below the loudest note, at most, for a key that sounds
ABSENT = 30.0  # dB below the loudest note, at least, for a key that does not
WINDOW = 1.0  # seconds of a span that are measured, from its middle
OVERTONES = (12, 19, 24, 28, 31)  # semitones above a key


def read(path):
    with wave.open(path, "rb") as file:
        rate, channels, width = file.getframerate(), file.getnchannels(), file.getsampwidth()
        frames = file.readframes(file.getnframes())
    if width == 2:
        values = struct.unpack(f"<{len(frames) // 2}h", frames)
        scale = 32768.0
    elif width == 4:
        values = struct.unpack(f"<{len(frames) // 4}i", frames)
        scale = 2147483648.0
    else:
        sys.exit(f"{path}: {8 * width}-bit samples are not read here")
    mono = [sum(values[i : i + channels]) / (channels * scale) for i in range(0, len(values), channels)]
    return rate, mono


def power(samples, rate, hz):
    """Goertzel's single bin, over a Hann window."""
    k = 2.0 * math.cos(2.0 * math.pi * hz / rate)
    n = len(samples)
    previous = before = 0.0
    for i, sample in enumerate(samples):
        windowed = sample * (0.5 - 0.5 * math.cos(2.0 * math.pi * i / n))
        previous, before = windowed + k * previous - before, previous
    return previous * previous + before * before - k * previous * before


def decibels(value):
    return 10.0 * math.log10(value) if value > 0 else -300.0


def onset(mono, rate):
    threshold = 10.0 ** (LOUD_ENOUGH / 20.0)
    first = next((i for i, sample in enumerate(mono) if abs(sample) > threshold), None)
    if first is None:
        sys.exit(f"FAIL: nothing in the recording is louder than {LOUD_ENOUGH:g} dB")
    return first / rate


def main(path, specs, from_onset):
    rate, mono = read(path)
    offset = onset(mono, rate) if from_onset else 0.0
    if from_onset:
        print(f"{path}: sound starts at {offset:.3f} s")
    spans = []
    for spec in specs:
        times, keys = spec.split("=")
        start, end = (float(t) + offset for t in times.split("-"))
        spans.append((start, end, [int(k) for k in keys.split(",")]))
    every_key = {key for _, _, keys in spans for key in keys}
    failed = False

    for start, end, keys in spans:
        middle = (start + end) / 2.0
        first, last = int((middle - WINDOW / 2) * rate), int((middle + WINDOW / 2) * rate)
        samples = mono[max(first, 0) : last]
        peak = max((abs(s) for s in mono[int(start * rate) : int(end * rate)]), default=0.0)
        peak_db = 20.0 * math.log10(peak) if peak > 0 else -300.0
        level = {key: decibels(power(samples, rate, 440.0 * 2.0 ** ((key - 69) / 12.0))) for key in range(36, 97)}
        loudest = max(level.values())
        relative = {key: value - loudest for key, value in level.items()}
        beside = {key + step for key in keys for step in (-1, 1)} - set(keys)
        # A real instrument's overtones land on the octave, the twelfth and so on above each of its keys.
        overtones = {key + step for key in keys for step in OVERTONES}
        others = ((every_key - set(keys)) | beside) - overtones

        problems = []
        if peak_db < LOUD_ENOUGH:
            problems.append(f"too quiet ({peak_db:.1f} dB)")
        problems += [f"key {key} missing ({relative[key]:.1f} dB)" for key in keys if relative[key] < -PRESENT]
        problems += [f"key {key} sounds ({relative[key]:.1f} dB)" for key in sorted(others) if relative[key] > -ABSENT]
        heard = ", ".join(f"{key}: {relative[key]:.0f}" for key in sorted(set(keys) | others))
        print(f"{path} {start:.2f}-{end:.2f} s: peak {peak_db:.1f} dB; keys (dB to the loudest) {heard}")
        for problem in problems:
            print(f"FAIL: {start:g}-{end:g} s: {problem}")
        failed = failed or bool(problems)

    return 1 if failed else 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    from_onset = arguments[:1] == ["--from-onset"]
    arguments = arguments[1:] if from_onset else arguments
    if len(arguments) < 2:
        sys.exit(__doc__)
    sys.exit(main(arguments[0], arguments[1:], from_onset))
