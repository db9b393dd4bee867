"""Checks the guitar shapes of resources/guitar/shapes.txt and writes them as the program reads them."""

import argparse
import json
import re
import sys
from dataclasses import dataclass, replace
from itertools import permutations
from pathlib import Path

from catalogue.music import OCTAVE, semitones_of_degree, semitones_of_note, stable_uuid
from catalogue.source import SourceError, read_lines

OPEN_STRINGS = tuple(semitones_of_note(name) for name in "EADGBE")
NONE = -1
FRETS_UNDER_A_HAND = 4
HIGHEST_CHARTED_FRET = 11


@dataclass(frozen=True)
class Shape:
    """Frets and fingers by string, lowest first, with NONE where there is none. The root is a pitch class."""

    root: int
    frets: tuple
    fingers: tuple
    is_movable: bool

    @property
    def intervals(self):
        """What each played string sounds, in semitones above the root."""
        played = [string for string, fret in enumerate(self.frets) if fret != NONE]
        return {string: (OPEN_STRINGS[string] + self.frets[string] - self.root) % OCTAVE for string in played}

    @property
    def barres(self):
        """The strings under each finger that stops more than one, index finger first."""
        spans = []
        for finger in sorted(set(self.fingers) - {NONE}):
            strings = [string for string, other in enumerate(self.fingers) if other == finger]
            if len(strings) > 1:
                spans.append(range(strings[0], strings[-1] + 1))
        return spans

    @property
    def roots(self):
        shifts = range(HIGHEST_CHARTED_FRET - max(self.frets) + 1) if self.is_movable else [0]
        return {(self.root + shift) % OCTAVE for shift in shifts}


def read_shape(root, frets, fingers):
    if not re.fullmatch(r"[x0-9]{6}", frets) or not re.fullmatch(r"[-x1-4]{6}", fingers):
        raise ValueError("frets and fingers have one character for each of the six strings")
    numbers = (tuple(int(sign) if sign.isdigit() else NONE for sign in text) for text in (frets, fingers))
    return Shape(semitones_of_note(root) % OCTAVE, *numbers, is_movable="0" not in frets)


def check_sound(shape, formula):
    """Six strings cannot hold everything: the fifth may go, and the ninth and eleventh below a higher degree."""
    sounded = set(shape.intervals.values())
    if sounded - {semitones_of_degree(degree) for degree in formula}:
        raise ValueError("the shape sounds a note that is not in the chord")

    dispensable = {"5", "9", "11"} - {formula[-1]}
    for degree in formula:
        if degree not in dispensable and semitones_of_degree(degree) not in sounded:
            raise ValueError(f"the shape lacks the chord's {degree}")


def check_hand(shape):
    if any((fret > 0) != (finger != NONE) for fret, finger in zip(shape.frets, shape.fingers)):
        raise ValueError("each stopped string needs a finger, and no other has one")

    stopped = [(finger, fret) for finger, fret in zip(shape.fingers, shape.frets) if fret > 0]
    for (finger, fret), (other_finger, other_fret) in permutations(stopped, 2):
        if fret - other_fret >= FRETS_UNDER_A_HAND:
            raise ValueError(f"the shape spans more than {FRETS_UNDER_A_HAND} frets")
        if finger <= other_finger and fret > other_fret:
            raise ValueError(f"finger {finger} cannot be at fret {fret} with finger {other_finger} at {other_fret}")

    for barre in shape.barres:
        if any(shape.frets[string] < shape.frets[barre[0]] for string in barre):
            raise ValueError("a barre lies across a string that is silent or stopped lower")


def slide_to_nut(shape):
    """The program only moves shapes up the neck."""
    distance = min(fret for fret in shape.frets if fret != NONE)
    frets = tuple(fret if fret == NONE else fret - distance for fret in shape.frets)
    return replace(shape, root=(shape.root - distance) % OCTAVE, frets=frets)


def make_open_fingers(shape):
    """The nut frees the first fingers of a movable shape, and the others move up in their place."""
    fingers = [finger if fret > 0 else NONE for finger, fret in zip(shape.fingers, shape.frets)]
    freed = min(set(fingers) - {NONE}, default=1) - 1
    return [finger if finger == NONE else finger - freed for finger in fingers]


def make_position(shape, type_name):
    barres = [NONE] * len(OPEN_STRINGS)
    for barre in shape.barres:
        for string in barre:
            barres[string] = shape.frets[barre[0]]

    return {
        "frets": shape.frets,
        "fingers": shape.fingers,
        "openFingers": make_open_fingers(shape),
        "barres": barres,
        "tonicString": 1 + min(string for string, interval in shape.intervals.items() if interval == 0),
        "transposable": shape.is_movable,
        "position_uuid": stable_uuid(f"guitar {type_name} {shape.frets}"),
    }


def read_line(line, chord_types):
    fields = [field.strip() for field in line.text.split("|")]
    if len(fields) != 4:
        raise line.error("expected: chord type | root | frets | fingers")
    if fields[0] not in chord_types:
        raise line.error(f"'{fields[0]}' is not a chord type")

    try:
        shape = read_shape(*fields[1:])
        check_sound(shape, chord_types[fields[0]]["formula"])
        check_hand(shape)
    except ValueError as error:
        raise line.error(error) from None
    return fields[0], slide_to_nut(shape)


def read_shapes(path, chord_types):
    """The shapes of each chord type, by its name. Raises SourceError."""
    shapes_by_type, last_lines = {}, {}
    for line in read_lines(path):
        type_name, shape = read_line(line, chord_types)
        shapes = shapes_by_type.setdefault(type_name, [])
        if any(other.frets == shape.frets for other in shapes):
            raise line.error("the chord type has this shape already, perhaps as a movable one")
        shapes.append(shape)
        last_lines[type_name] = line

    for type_name, shapes in shapes_by_type.items():
        if len({root for shape in shapes if shape.is_movable for root in shape.roots}) < OCTAVE:
            raise last_lines[type_name].error(f"the movable shapes of '{type_name}' do not reach every root")
    return shapes_by_type


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("shapes", type=Path)
    parser.add_argument("--chord-types", type=Path, required=True, help="resources/theory/chords.json")
    parser.add_argument("--output", type=Path, required=True)
    arguments = parser.parse_args()
    chord_types = json.loads(arguments.chord_types.read_text(encoding="utf-8"))

    try:
        shapes_by_type = read_shapes(arguments.shapes, chord_types)
    except SourceError as error:
        sys.exit(str(error))

    entries = [
        {"suffix_uuid": chord_types[name]["uuid"], "positions": [make_position(shape, name) for shape in shapes]}
        for name, shapes in shapes_by_type.items()
    ]
    arguments.output.write_text(json.dumps(entries, separators=(",", ":")), encoding="utf-8")


if __name__ == "__main__":
    main()
