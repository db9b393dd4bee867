"""Turns the chord-set sources into the catalogues that are compiled in, or prints how they are voiced."""

import argparse
import json
import sys
from pathlib import Path

from catalogue.music import MIDDLE_C, OCTAVE
from catalogue.source import SourceError
from chord_sets.sets import EXPLORE, read_library

SOURCE = "Orvanta"
NOTE_NAMES = "C Db D Eb E F F# G Ab A Bb B".split()


def make_entry(chord_set):
    kind = chord_set.kind
    return {
        "name": chord_set.format(kind.name_format),
        "type": chord_set.moods[0] if kind is EXPLORE else kind.type,
        "category": kind.category,
        "source": SOURCE,
        "subfolder": chord_set.format(kind.subfolder_format),
        "voicings": [{"intervals": [pitch - MIDDLE_C for pitch in chord]} for chord in chord_set.chords],
        "uuid": chord_set.uuid,
    }


def make_catalogue(sets):
    catalogue = {}
    for chord_set in sets:
        catalogue.setdefault(chord_set.kind.category, []).append(make_entry(chord_set))
    return catalogue


def make_tag_row(chord_set):
    return {
        "Type": chord_set.kind.category,
        "Name": chord_set.format(chord_set.kind.tag_name_format),
        "Sub Category": chord_set.format(chord_set.kind.subfolder_format),
        "Feel/Mood": ", ".join(chord_set.moods),
    }


def write_catalogues(sets, folder):
    main_sets = [chord_set for chord_set in sets if chord_set.kind is not EXPLORE]
    files = {
        "chordsets.json": make_catalogue(main_sets),
        "explorechords.json": make_catalogue(chord_set for chord_set in sets if chord_set.kind is EXPLORE),
        "chord_set_tags.json": [make_tag_row(chord_set) for chord_set in main_sets if chord_set.moods],
    }
    folder.mkdir(parents=True, exist_ok=True)
    for name, content in files.items():
        (folder / name).write_text(json.dumps(content, separators=(",", ":")), encoding="utf-8")


def print_voicings(chord_set):
    print(chord_set.line.text)
    for chord in chord_set.chords:
        print("   ", *(f"{NOTE_NAMES[pitch % OCTAVE]}{pitch // OCTAVE - 1}".ljust(3) for pitch in chord))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("sources", type=Path, help="the folder resources/chord_sets")
    parser.add_argument("--output", type=Path, help="the folder to write the catalogues to")
    parser.add_argument("--show", nargs="+", default=[], metavar="KEY", help="print the sets whose key begins so")
    arguments = parser.parse_args()

    try:
        sets = read_library(arguments.sources)
    except SourceError as error:
        sys.exit(str(error))

    for chord_set in sets:
        if chord_set.key.startswith(tuple(arguments.show)):
            print_voicings(chord_set)
    if arguments.output:
        write_catalogues(sets, arguments.output)


if __name__ == "__main__":
    main()
