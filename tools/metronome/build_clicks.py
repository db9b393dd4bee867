"""Synthesises the metronome's two clicks as WAV files: a struck wood block, higher and louder for the accent."""

import argparse
import math
import wave
from dataclasses import dataclass
from pathlib import Path

SAMPLE_RATE = 44100
BYTES_PER_SAMPLE = 3
FRAMES = 2756  # 62.5 ms

# The resonances of the block: frequency as a multiple of the pitch, level, and seconds to decay by 1/e.
RESONANCES = ((1.0, 1.0, 0.010), (2.32, 0.35, 0.004), (4.25, 0.15, 0.0015))


@dataclass(frozen=True)
class Click:
    file_name: str
    pitch: float
    peak: float


# The peaks leave room for the volume control, which goes up to +6 dB.
CLICKS = (Click("accent_click.wav", pitch=1760.0, peak=0.5), Click("normal_click.wav", pitch=1320.0, peak=0.35))


def strike(pitch: float, frame: int) -> float:
    time = frame / SAMPLE_RATE
    fade_out = 1.0 - frame / (FRAMES - 1)
    return fade_out * sum(
        level * math.exp(-time / decay) * math.sin(math.tau * pitch * ratio * time)
        for ratio, level, decay in RESONANCES
    )


def write_click(click: Click, folder: Path) -> None:
    samples = [strike(click.pitch, frame) for frame in range(FRAMES)]
    full_scale = 2 ** (8 * BYTES_PER_SAMPLE - 1)
    gain = click.peak * full_scale / max(map(abs, samples))

    with wave.open(str(folder / click.file_name), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(BYTES_PER_SAMPLE)
        file.setframerate(SAMPLE_RATE)
        file.writeframes(
            b"".join(round(sample * gain).to_bytes(BYTES_PER_SAMPLE, "little", signed=True) for sample in samples)
        )


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True, help="the folder to write the clicks into")
    folder = parser.parse_args().output

    for click in CLICKS:
        write_click(click, folder)


if __name__ == "__main__":
    main()
