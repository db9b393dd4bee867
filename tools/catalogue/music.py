"""Note names, chord degrees and ids, as the chord-set and guitar tools write them."""

import hashlib
import re
import uuid

OCTAVE = 12
MIDDLE_C = 60
NOTE_NAME = r"[A-G][b#]?"

_LETTERS = dict(zip("CDEFGAB", (0, 2, 4, 5, 7, 9, 11)))
_MAJOR_SCALE = tuple(_LETTERS.values())


def _accidentals(text):
    return text.count("#") - text.count("b")


def semitones_of_note(name):
    """From the C of the note's own octave: 3 for 'Eb', -1 for 'Cb'."""
    if not re.fullmatch(NOTE_NAME, name):
        raise ValueError(f"'{name}' is not a note")
    return _LETTERS[name[0]] + _accidentals(name[1:])


def semitones_of_degree(degree):
    """From the root, within one octave: 3 for 'b3' and for '#9'."""
    number = int(degree.lstrip("b#"))
    return (_MAJOR_SCALE[(number - 1) % len(_MAJOR_SCALE)] + _accidentals(degree)) % OCTAVE


def stable_uuid(key):
    """The same version-4 UUID for the same key, for ever: saved projects hold these."""
    return str(uuid.UUID(bytes=hashlib.sha256(key.encode()).digest()[:16], version=4))
