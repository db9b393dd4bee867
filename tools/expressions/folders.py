"""What each folder's transform needs of a pattern, so that it sounds as it was written.

Every folder has a function that checks the notes and works out the pattern's ladder (the keys that its events
point into by index) and its octave shift.
"""

from dataclasses import dataclass
from itertools import groupby
from typing import Callable

from expressions.bars import C3, OCTAVE

C2 = C3 - OCTAVE
C1 = C2 - OCTAVE
TRIAD = (0, 4, 7)
SEVENTH = 11

MAJOR_SCALE = (0, 2, 4, 5, 7, 9, 11)
MINOR_SCALE = (0, 2, 3, 5, 7, 8, 10)
MAJOR_MODES = {"Ionian": MAJOR_SCALE, "Lydian": (0, 2, 4, 6, 7, 9, 11), "Mixolydian": (0, 2, 4, 5, 7, 9, 10)}
MINOR_MODES = {
    "Aeolian": MINOR_SCALE,
    "Dorian": (0, 2, 3, 5, 7, 9, 10),
    "Phrygian": (0, 1, 3, 5, 7, 8, 10),
    "Locrian": (0, 1, 3, 5, 6, 8, 10),
}

# Rhythms and strums only count the notes of the chord from below; these keys stand for them.
VOICES = [octave + tone for octave in (C2, C3) for tone in TRIAD]
VOICE_NAMES = {str(number): [key] for number, key in enumerate(VOICES, start=1)} | {"X": VOICES, "U": VOICES[1:]}
BLOCK_CHORD = [C3 + tone for tone in TRIAD]


@dataclass
class Layout:
    notes: list
    ladder: list
    octave_diff: int


@dataclass(frozen=True)
class Folder:
    lay_out: Callable
    names: dict
    is_melodic: bool = False


def _keys(notes):
    return sorted({note.key for note in notes})


def _simultaneous(notes):
    return [list(run) for _, run in groupby(notes, key=lambda note: note.start)]


def _require(notes, is_allowed, message):
    for note in notes:
        if not is_allowed(note.key):
            raise note.line.error(message)


def _performance(notes):
    """The transform hands out chord tones in the order in which the ladder first shows a pitch class, so the ladder
    holds the whole triad from the lowest C up, played or not. Over a triad each seventh leaves the ladder and the
    notes above it move up a rung, for which there are spare rungs at the top."""
    _require(notes, lambda key: key % OCTAVE in (*TRIAD, SEVENTH), "a performance plays only C, E, G and B")
    keys = _keys(notes)
    lowest_c = keys[0] - keys[0] % OCTAVE
    sevenths = [key for key in keys if key % OCTAVE == SEVENTH]
    rungs = [key for key in range(lowest_c, 128) if key % OCTAVE in TRIAD]
    rung_count = max(len(TRIAD), sum(key <= keys[-1] for key in rungs)) + len(sevenths)
    return Layout(notes, sorted(rungs[:rung_count] + sevenths), (lowest_c - C2) // OCTAVE - 1)


def _melodic(chord_bass=C2, octaves_added=0):
    """The transform puts the lowest note in the octave that ends on the chord's bass, then adds its own octaves."""

    def lay_out(notes):
        keys = _keys(notes)
        if len({key % OCTAVE for key in keys}) == 2 and (keys[1] - keys[0]) % OCTAVE == 0:
            raise notes[0].line.error("with only two note names, the two lowest notes must not be an octave apart")
        return Layout(notes, keys, -((chord_bass - keys[0]) // OCTAVE) - octaves_added)

    return lay_out


def _rhythm(notes):
    _require(notes, lambda key: key in VOICES, "a rhythm plays only the voices 1 to 6, U and X")
    return Layout(notes, VOICES, -1)


def _strummed_sequence(notes):
    for stroke in _simultaneous(notes):
        if _keys(stroke) != VOICES[: len(stroke)]:
            raise stroke[0].line.error("a stroke takes the voices from 1 upwards without a gap")
    return Layout(notes, VOICES, 0)


def _passage(notes):
    """The transform treats neighbouring events of one position as a unit, so the layers are stored one after the
    other. It finds the pattern's own chord at the first three-note unit, and ends it at the next C of the ladder."""
    _require(notes, lambda key: key % OCTAVE in TRIAD, "a passage plays only C, E and G")
    notes = sorted(notes, key=lambda note: note.layer)
    units = _simultaneous(notes)

    for unit in units:
        keys = _keys(unit)
        if len(keys) >= len(BLOCK_CHORD) and keys != BLOCK_CHORD:
            raise unit[0].line.error("the only chord of three or more notes in a passage is X")
        if keys[0] < BLOCK_CHORD[0] and keys[-1] > BLOCK_CHORD[-1]:
            raise unit[0].line.error("notes below and above the chord belong in separate layers")

    if all(_keys(unit) != BLOCK_CHORD for unit in units):
        _require(notes, lambda key: key >= C3, "a passage that goes below C3 must play X somewhere")
    return Layout(notes, sorted({*_keys(notes), *BLOCK_CHORD, C3 + OCTAVE}), 0)


def check_modes(notes, scale, modes):
    """Refuses a chromatic note that one of the modes would merge with a neighbour: the ladder would lose a rung, and
    every note above it would be wrong."""
    for mode_name, mode in modes.items():
        shifts = {written: moved - written for written, moved in zip(scale, mode)}
        written_keys = {}
        for note in notes:
            moved_key = note.key + shifts.get(note.key % OCTAVE, 0)
            if written_keys.setdefault(moved_key, note.key) != note.key:
                raise note.line.error(f"two notes of this pattern fall on one key in the {mode_name} mode")


# In the order of the library, whose first pattern stands in for unknown ones.
FOLDERS = {
    "Performances": Folder(_performance, {}),
    "Phrases": Folder(_melodic(), {}, is_melodic=True),
    "Rhythms": Folder(_rhythm, VOICE_NAMES),
    "Bass": Folder(_melodic(chord_bass=C1), {}, is_melodic=True),
    "Melody": Folder(_melodic(octaves_added=1), {}, is_melodic=True),
    "Sequences": Folder(_melodic(), {}, is_melodic=True),
    "StrummedSequences": Folder(_strummed_sequence, VOICE_NAMES),
    "Passages": Folder(_passage, {"X": BLOCK_CHORD}),
}
