#!/usr/bin/env python3
"""Turns the bank table into the catalogue that the sampler compiles in."""

import argparse
import json
import math
import sys
from pathlib import Path

SAMPLE_RATE = 44100
PITCH_CLASSES = {"C": 0, "D#": 3, "F#": 6, "A": 9}
SHORTEST_SAMPLE_LIMIT = 4

# Low notes ring longer than middle C, up to this factor.
LOW_NOTE_ALLOWANCE = 1.5

REQUIRED_KEYS = {"id", "name", "group", "attack", "release", "reverb", "layers"}
OPTIONAL_KEYS = {"pack", "octaveRange", "gain", "crossfadeMode", "maxSampleLength", "loop", "seconds", "effects"}


class TableError(Exception):
    """A mistake in the bank table."""


def check_bank(bank, reverbs):
    if missing := REQUIRED_KEYS - bank.keys():
        raise TableError(f"lacks {', '.join(sorted(missing))}")
    if unknown := bank.keys() - REQUIRED_KEYS - OPTIONAL_KEYS:
        raise TableError(f"has the unknown {', '.join(sorted(unknown))}")
    if ("loop" in bank) == ("seconds" in bank):
        raise TableError("needs either loop or seconds")
    if bank["reverb"] not in reverbs:
        raise TableError(f"names the unknown reverb {bank['reverb']}")


def root_notes(bank):
    """The MIDI notes of the bank's samples, lowest first. C3 is 60."""
    lowest, highest = bank["octaveRange"]
    return [(octave + 2) * 12 + pitch for octave in range(lowest, highest + 1) for pitch in PITCH_CLASSES.values()]


def loop_points(loop, midi_note):
    """A loop of a whole number of the note's cycles. It asks for no crossfade, since the files come with theirs."""
    frames_per_cycle = SAMPLE_RATE / (440 * 2 ** ((midi_note - 69) / 12))
    cycles = round(loop["length"] * SAMPLE_RATE / frames_per_cycle)
    start = round(loop["start"] * SAMPLE_RATE)
    return [start, start + round(cycles * frames_per_cycle), 0]


def sample_limit(bank, loops):
    """Whole seconds that hold the bank's longest sample."""
    longest = max(end + 1 for _, end, _ in loops) / SAMPLE_RATE if loops else bank["seconds"] * LOW_NOTE_ALLOWANCE
    return bank.get("maxSampleLength", max(SHORTEST_SAMPLE_LIMIT, math.ceil(longest)))


def catalogue_entry(bank, reverbs):
    folder = bank["name"].replace(" ", "")
    loops = [loop_points(bank["loop"], note) for note in root_notes(bank)] if "loop" in bank else []
    return {
        "id": bank["id"],
        "name": bank["name"],
        "folder": folder,
        "filename": folder + "-",
        "extension": ".flac",
        "group": bank["group"],
        "priority": 1000,
        "pack": bank["pack"],
        "params": {
            "attack": bank["attack"],
            "release": bank["release"],
            "maxSampleLength": sample_limit(bank, loops),
            "gain": bank["gain"],
            "crossfadeMode": bank["crossfadeMode"],
        },
        "notes": list(PITCH_CLASSES),
        "octaveRange": bank["octaveRange"],
        "loopPoints": loops,
        "reverb": reverbs[bank["reverb"]],
    }


def build_catalogue(table):
    entries = []
    for bank in table["banks"]:
        try:
            check_bank(bank, table["reverbs"])
            entry = catalogue_entry(table["defaults"] | bank, table["reverbs"])
            if any(entry["id"] == other["id"] or entry["folder"] == other["folder"] for other in entries):
                raise TableError("has the id or the name of an earlier bank")
        except TableError as error:
            raise TableError(f"the bank {bank.get('name', bank.get('id'))} {error}") from None
        entries.append(entry)
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("table", type=Path)
    parser.add_argument("catalogue", type=Path)
    arguments = parser.parse_args()

    try:
        entries = build_catalogue(json.loads(arguments.table.read_text(encoding="utf-8")))
    except (TableError, json.JSONDecodeError) as error:
        sys.exit(f"{arguments.table}: {error}")

    lines = ",\r\n".join(json.dumps(entry) for entry in entries)
    arguments.catalogue.write_bytes(f"[\r\n{lines}\r\n]\r\n".encode())


if __name__ == "__main__":
    main()
