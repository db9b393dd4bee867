"""Reads chord symbols ('F#m7b5/A') and chords given as notes ('[C3 G3 E4]')."""

import re
from dataclasses import dataclass

from catalogue.music import NOTE_NAME, OCTAVE, semitones_of_degree, semitones_of_note

# The degrees that are played, which for the larger chords are fewer than the name implies.
QUALITIES = {
    "": "1 3 5",
    "5": "1 5",
    "sus2": "1 2 5",
    "sus4": "1 4 5",
    "aug": "1 3 #5",
    "add9": "1 3 5 9",
    "add11": "1 3 5 11",
    "6": "1 3 5 6",
    "69": "1 3 5 6 9",
    "maj7": "1 3 5 7",
    "maj7sus2": "1 2 5 7",
    "maj7#5": "1 3 #5 7",
    "maj7#11": "1 3 5 7 #11",
    "maj9": "1 3 5 7 9",
    "maj9#11": "1 3 7 9 #11",
    "maj13": "1 3 7 9 13",
    "m": "1 b3 5",
    "madd9": "1 b3 5 9",
    "madd11": "1 b3 5 11",
    "m6": "1 b3 5 6",
    "m69": "1 b3 5 6 9",
    "m7": "1 b3 5 b7",
    "m9": "1 b3 5 b7 9",
    "m11": "1 b3 5 b7 9 11",
    "m13": "1 b3 5 b7 13",
    "mmaj7": "1 b3 5 7",
    "mmaj9": "1 b3 5 7 9",
    "dim": "1 b3 b5",
    "dim7": "1 b3 b5 bb7",
    "m7b5": "1 b3 b5 b7",
    "m9b5": "1 b3 b5 b7 9",
    "7": "1 3 5 b7",
    "9": "1 3 5 b7 9",
    "13": "1 3 b7 9 13",
    "7sus2": "1 2 5 b7",
    "7sus4": "1 4 5 b7",
    "7sus4b9": "1 4 5 b7 b9",
    "9sus4": "1 4 b7 9",
    "13sus": "1 4 b7 9 13",
    "7b5": "1 3 b5 b7",
    "7#5": "1 3 #5 b7",
    "7b9": "1 3 5 b7 b9",
    "7#9": "1 3 b7 #9",
    "7b13": "1 3 b7 b13",
    "7#5b9": "1 3 #5 b7 b9",
    "7#5#9": "1 3 #5 b7 #9",
    "9#5": "1 3 #5 b7 9",
    "9#11": "1 3 b7 9 #11",
    "13b9": "1 3 b7 b9 13",
}

_SYMBOL = re.compile(rf"({NOTE_NAME})([^/]*)(?:/({NOTE_NAME}))?")
_PITCH = re.compile(rf"({NOTE_NAME})([0-7])")
_TOKEN = re.compile(r"\[[^\]]*\]|\S+")


@dataclass(frozen=True)
class Symbol:
    """A chord that is still to be voiced. Root and bass are pitch classes."""

    root: int
    degrees: tuple
    bass: int

    def tones(self, *only):
        """The pitch classes of the chord's degrees, or of those among the given ones."""
        degrees = [degree for degree in self.degrees if not only or degree in only]
        return {(self.root + semitones_of_degree(degree)) % OCTAVE for degree in degrees}


def read_chords(text):
    """A Symbol for each symbol, a tuple of MIDI pitches for each list of notes. Raises ValueError."""
    return [_read_notes(token) if token.startswith("[") else _read_symbol(token) for token in _TOKEN.findall(text)]


def _read_symbol(text):
    match = _SYMBOL.fullmatch(text)
    if not match or match[2] not in QUALITIES:
        raise ValueError(f"'{text}' is not a chord symbol")
    root, bass = (semitones_of_note(name) % OCTAVE for name in (match[1], match[3] or match[1]))
    return Symbol(root, tuple(QUALITIES[match[2]].split()), bass)


def _read_notes(text):
    matches = [_PITCH.fullmatch(note) for note in text.strip("[]").split()]
    if len(matches) < 2 or not all(matches):
        raise ValueError(f"'{text}' is not a list of two or more notes, such as [C3 G3 E4]")
    pitches = [semitones_of_note(match[1]) + (int(match[2]) + 1) * OCTAVE for match in matches]
    if pitches != sorted(set(pitches)):
        raise ValueError(f"the notes of '{text}' do not ascend")
    return tuple(pitches)
