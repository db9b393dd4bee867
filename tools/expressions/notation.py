"""Reads pattern files into Pattern objects. The notation is described in resources/expressions/README.md."""

import re
import uuid
from dataclasses import dataclass, field
from fractions import Fraction

from catalogue.source import Line, check_moods, read_lines, split_words
from expressions.bars import DYNAMICS, TICKS_PER_BEAT, Layer, Metre, Swing, parse_keys
from expressions.folders import FOLDERS

# The library would rewrite a name with a hyphen, an underscore or one of these endings.
UNSTABLE_NAME = re.compile(r"[-_]| (major|maj|minor|min|minorminor)$", re.IGNORECASE)
SHORTEST_TAG = 3


@dataclass
class Pattern:
    line: Line
    name: str
    folder: str
    subfolder: str
    names: dict
    id: uuid.UUID = None
    moods: list = field(default_factory=list)
    genres: list = field(default_factory=list)
    metre: Metre = field(default_factory=Metre)
    layers: list = field(default_factory=list)
    minor_layers: list = None

    @property
    def open_layers(self):
        return self.layers if self.minor_layers is None else self.minor_layers


def read_patterns(path):
    reader = _Reader()
    for line in read_lines(path):
        reader.read(line)
    for pattern in reader.patterns:
        _check_complete(pattern)
    return reader.patterns


class _Reader:
    def __init__(self):
        self.patterns = []
        self.folder = None
        self.subfolder = ""
        self.pattern = None

    def read(self, line):
        keyword, _, rest = line.text.partition(" ")
        rest = rest.strip()
        headings = {"folder": self._start_folder, "subfolder": self._start_subfolder, "pattern": self._start_pattern}

        if keyword in headings:
            headings[keyword](rest, line)
        elif self.pattern is None:
            raise line.error("expected 'folder', 'subfolder' or 'pattern'")
        elif "|" in line.text:
            _read_bars(self.pattern, line)
        elif keyword in _SETTINGS:
            _SETTINGS[keyword](self.pattern, rest, line)
        else:
            raise line.error(f"unknown keyword '{keyword}'")

    def _start_folder(self, name, line):
        if name not in FOLDERS:
            raise line.error(f"the folders are {', '.join(FOLDERS)}")
        self.folder, self.subfolder, self.pattern = name, "", None

    def _start_subfolder(self, name, _line):
        self.subfolder, self.pattern = name, None

    def _start_pattern(self, name, line):
        if self.folder is None:
            raise line.error("no 'folder' line comes before this pattern")
        if (self.folder == "Passages") == bool(self.subfolder):
            raise line.error("every pattern but a passage has a subfolder, and no passage has one")
        if not name or UNSTABLE_NAME.search(name):
            raise line.error("a pattern needs a name without '-' or '_' that does not end in major or minor")
        self.pattern = Pattern(line, name, self.folder, self.subfolder, dict(FOLDERS[self.folder].names))
        self.patterns.append(self.pattern)


def _read_bars(pattern, line):
    prefix, *bars, after_last_bar = line.text.split("|")
    if not bars or after_last_bar:
        raise line.error("bars start and end with '|'")

    layers = pattern.open_layers
    if prefix.strip() != ">":
        layers.append(_start_layer(prefix.split(), line))
    elif not layers:
        raise line.error("'>' has no layer to continue")
    layers[-1].bars += [(bar, line) for bar in bars]


def _start_layer(words, line):
    layer = Layer(line)
    for word in words:
        if word in DYNAMICS:
            layer.velocity = DYNAMICS[word]
        elif word == "pedal":
            layer.pedal = True
        else:
            raise line.error(f"'{word}' is neither a dynamic nor 'pedal'")
    return layer


def _match(expression, text, line, example):
    match = re.fullmatch(expression, text)
    if match is None:
        raise line.error(f"expected something like '{example}'")
    return match.groups()


def _read_id(pattern, text, line):
    _match(r"[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}", text, line, f"id {uuid.uuid4()}")
    pattern.id = uuid.UUID(text)


def _read_tags(pattern, text, line):
    pattern.moods, pattern.genres = map(split_words, _match(r"(.+?) / (.+)", text, line, "tags Warm, Calm / Pop"))
    check_moods(pattern.moods, line)
    if any(len(genre) < SHORTEST_TAG for genre in pattern.genres):
        raise line.error(f"a genre has at least {SHORTEST_TAG} letters")


def _read_time(pattern, text, line):
    numbers = _match(r"([1-9]\d?)/(2|4|8|16)", text, line, "time 6/8")
    pattern.metre.numerator, pattern.metre.denominator = map(int, numbers)


def _read_swing(pattern, text, line):
    step, percent = map(int, _match(r"(8|16) ([5-7]\d)%", text, line, "swing 8 62%"))
    pattern.metre.swing = Swing(2 * 4 * TICKS_PER_BEAT // step, Fraction(percent, 100))


def _read_chord_name(pattern, text, line):
    name, notes = _match(r"([A-Z]) *= *(\S+)", text, line, "let R = E3+G3+B3")
    if name in pattern.names:
        raise line.error(f"'{name}' already names a chord")
    pattern.names[name] = parse_keys(notes, pattern.names, line)


def _start_minor(pattern, text, line):
    if text or pattern.minor_layers is not None or not FOLDERS[pattern.folder].is_melodic:
        raise line.error("'minor' stands alone on its line, once, in a melodic pattern")
    pattern.minor_layers = []


_SETTINGS = {
    "id": _read_id,
    "tags": _read_tags,
    "time": _read_time,
    "swing": _read_swing,
    "let": _read_chord_name,
    "minor": _start_minor,
}


def _check_complete(pattern):
    if pattern.id is None:
        raise pattern.line.error(f"no id; here is a new one: id {uuid.uuid4()}")
    if not pattern.moods or not pattern.genres:
        raise pattern.line.error("no tags")
    if not pattern.layers or pattern.minor_layers == []:
        raise pattern.line.error("no bars")
