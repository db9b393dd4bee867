"""Measures a WAV file: its level, and which pitch classes sound in a stretch of it."""

import math
import wave

LOWEST_KEY, HIGHEST_KEY = 36, 96
DECIMATION = 4


def read_mono(path):
    """Returns (sample rate, samples in -1..1), the channels averaged; takes 16-, 24- and 32-bit PCM."""
    with wave.open(path) as source:
        channels, width, rate = source.getnchannels(), source.getsampwidth(), source.getframerate()
        data = source.readframes(source.getnframes())
    scale = float(1 << (8 * width - 1))
    frame = channels * width
    samples = []
    for start in range(0, len(data) - frame + 1, frame):
        total = 0
        for channel in range(channels):
            offset = start + channel * width
            total += int.from_bytes(data[offset : offset + width], "little", signed=True)
        samples.append(total / channels / scale)
    return rate, samples


def rms(samples):
    return math.sqrt(sum(value * value for value in samples) / max(1, len(samples)))


def key_frequency(key):
    return 440.0 * 2.0 ** ((key - 69) / 12.0)


def goertzel_power(samples, rate, frequency):
    coefficient = 2.0 * math.cos(2.0 * math.pi * frequency / rate)
    previous, before = 0.0, 0.0
    for value in samples:
        previous, before = value + coefficient * previous - before, previous
    return previous * previous + before * before - coefficient * previous * before


def pitch_class_energy(samples, rate):
    """The energy at each key's fundamental from C2 to C7, summed by pitch class (C = 0)."""
    starts = range(0, len(samples) - DECIMATION + 1, DECIMATION)
    reduced = [sum(samples[i : i + DECIMATION]) / DECIMATION for i in starts]
    reduced_rate = rate / DECIMATION
    window = [0.5 - 0.5 * math.cos(2.0 * math.pi * i / (len(reduced) - 1)) for i in range(len(reduced))]
    windowed = [value * weight for value, weight in zip(reduced, window)]
    energy = [0.0] * 12
    for key in range(LOWEST_KEY, HIGHEST_KEY):
        energy[key % 12] += goertzel_power(windowed, reduced_rate, key_frequency(key))
    return energy
