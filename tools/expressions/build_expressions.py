"""Turns the pattern files into the archive and the tag rows that the expression library imports.

The library drops what it cannot use without a word, so every mistake stops the build here.
"""

import argparse
import json
import math
import sys
import uuid
import zipfile
from dataclasses import replace
from itertools import groupby
from pathlib import Path

from catalogue.source import SourceError
from expressions.bars import TICKS_PER_BEAT, render
from expressions.folders import FOLDERS, MAJOR_MODES, MAJOR_SCALE, MINOR_MODES, MINOR_SCALE, check_modes
from expressions.notation import read_patterns

CYCLE_TICKS = 4 * TICKS_PER_BEAT

# The library reads the minor variants of this subfolder in A minor, whatever their names say.
A_MINOR_SUBFOLDER = ("Phrases", "Avant Garde")
C_TO_A = -3


def read_library(paths):
    # Performances.txt comes before Performances/*.txt, so the library's first pattern stays where it was written.
    paths = sorted(paths, key=lambda path: Path(path).with_suffix("").parts)
    patterns = [pattern for path in paths for pattern in read_patterns(path)]
    patterns.sort(key=lambda pattern: list(FOLDERS).index(pattern.folder))
    _check_unique(patterns, "id", lambda pattern: pattern.id)
    _check_unique(patterns, "name", lambda pattern: (pattern.folder, pattern.name.lower()))
    _check_distinct(patterns)
    return patterns


def _check_unique(patterns, what, key):
    seen = {}
    for pattern in patterns:
        first = seen.setdefault(key(pattern), pattern)
        if first is not pattern:
            raise pattern.line.error(f"this {what} is already used at {first.line.path}:{first.line.number}")


def shape(pattern):
    """What a listener knows a pattern by: its rhythm and its contour, as one key.

    The rhythm is the pattern's length in ticks and the times at which its notes start, after swing; how long the notes
    ring is articulation, and dynamics and accents are touch, so neither counts. The contour gives, for each of those
    times, the notes that start then by their rank among all the keys that the pattern uses, the lowest 0. Two
    patterns that move alike, by whatever steps and from whatever key, have one contour. A minor variant belongs to its
    pattern and is not compared."""
    notes, length = render(pattern.layers, pattern.metre, pattern.names)
    ranks = {key: rank for rank, key in enumerate(sorted({note.key for note in notes}))}
    strikes = groupby(notes, key=lambda note: note.start)
    return _shortest_cycle(length, [(start, tuple(ranks[note.key] for note in struck)) for start, struck in strikes])


def _shortest_cycle(length, strikes):
    """A pattern that says the same thing twice is heard as its first half: the motion repeats it anyway."""
    cycle_count, present = length // CYCLE_TICKS, set(strikes)
    if length % CYCLE_TICKS:
        return length, tuple(strikes)  # Refused later: a pattern fills whole cycles.
    for count in (count for count in range(1, cycle_count) if cycle_count % count == 0):
        period = count * CYCLE_TICKS
        if all((start % period, struck) in present for start, struck in strikes) and all(
            (start + repeat * period, struck) in present
            for start, struck in strikes
            if start < period
            for repeat in range(cycle_count // count)
        ):
            return period, tuple(strike for strike in strikes if strike[0] < period)
    return length, tuple(strikes)


def _check_distinct(patterns):
    """A folder offers each shape once: a second pattern of the same rhythm and contour is only a copy in another key
    or with other steps."""
    seen = {}
    for pattern in patterns:
        length, strikes = shape(pattern)
        if not strikes:
            continue  # Reported as a pattern without notes.
        first = seen.setdefault((pattern.folder, length, strikes), pattern)
        if first is not pattern:
            raise pattern.line.error(
                f"this pattern has the rhythm and contour of '{first.name}' at {first.line.path}:{first.line.number}"
            )


def pattern_files(pattern):
    """The archive's objects for a pattern: its own, and that of its minor variant if it has one."""
    layout, length = _lay_out(pattern, pattern.layers)
    if not FOLDERS[pattern.folder].is_melodic:
        return [_pattern_file(pattern, pattern.name, pattern.id, layout, length)]

    check_modes(layout.notes, MAJOR_SCALE, MAJOR_MODES if pattern.minor_layers else MAJOR_MODES | MINOR_MODES)
    files = [_pattern_file(pattern, f"{pattern.name} - C Major", pattern.id, layout, length)]
    if pattern.minor_layers:
        files.append(_minor_file(pattern))
    return files


def _minor_file(pattern):
    layout, length = _lay_out(pattern, pattern.minor_layers)
    check_modes(layout.notes, MINOR_SCALE, MINOR_MODES)
    if (pattern.folder, pattern.subfolder) == A_MINOR_SUBFOLDER:
        layout.notes = [replace(note, key=note.key + C_TO_A) for note in layout.notes]
        layout.ladder = [key + C_TO_A for key in layout.ladder]
    return _pattern_file(pattern, f"{pattern.name} - C Minor", uuid.uuid5(pattern.id, "minor"), layout, length)


def _lay_out(pattern, layers):
    notes, length = render(layers, pattern.metre, pattern.names)
    if not notes:
        raise pattern.line.error("no notes")

    if pattern.folder == "Passages":
        if length != CYCLE_TICKS:
            raise pattern.line.error("a passage is one bar of 4/4")
    elif math.ceil(max(note.end for note in notes) / CYCLE_TICKS) * CYCLE_TICKS != length:
        raise pattern.line.error("a pattern fills a whole number of 4/4 bars and sounds in the last of them")

    return FOLDERS[pattern.folder].lay_out(notes), length


def _pattern_file(pattern, name, pattern_id, layout, length):
    meta_data = {
        "ticksPerBeat": TICKS_PER_BEAT,
        "timeSignature": {"numerator": pattern.metre.numerator, "denominator": pattern.metre.denominator},
        "allNotesNumber": layout.ladder,
        "lastPosition": length,
    }
    events = [
        {
            "noteId": number,
            "noteIndex": layout.ladder.index(note.key),
            "noteNumber": note.key,
            "velocity": note.velocity,
            "position": note.start,
            "duration": note.end - note.start,
        }
        for number, note in enumerate(layout.notes)
    ]
    return {
        "name": name,
        "folder": pattern.folder,
        "subfolder": pattern.subfolder,
        "uuid": str(pattern_id),
        "octaveDiff": layout.octave_diff,
        "expressionsData": {"metaData": meta_data, "events": events},  # The events are found by their position.
    }


def tag_row(pattern):
    return {
        "Type": pattern.folder,
        "Name": pattern.name,
        "Sub Category": pattern.subfolder,
        "Genre": ", ".join(pattern.genres),
        "Feel/Mood": ", ".join(pattern.moods),
    }


def write_archive(path, files):
    with zipfile.ZipFile(path, "w") as archive:
        for file in files:
            folders = filter(None, ("ExpressionsData", file["folder"], file["subfolder"]))
            # A ZipInfo has a fixed date: the same patterns give the same bytes, and users' caches stay valid.
            entry = zipfile.ZipInfo("/".join((*folders, f"{file['uuid']}.json")))
            archive.writestr(entry, json.dumps(file, separators=(",", ":")), zipfile.ZIP_DEFLATED)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True, help="the folder for the archive and the tag rows")
    parser.add_argument("sources", type=Path, nargs="+", help="the pattern files")
    arguments = parser.parse_args()

    try:
        patterns = read_library(arguments.sources)
        files = [file for pattern in patterns for file in pattern_files(pattern)]
    except SourceError as error:
        sys.exit(str(error))

    arguments.output.mkdir(parents=True, exist_ok=True)
    write_archive(arguments.output / "expressions.zip", files)
    rows = [tag_row(pattern) for pattern in patterns]
    (arguments.output / "expression_tags.json").write_text(json.dumps(rows), encoding="utf-8")


if __name__ == "__main__":
    main()
