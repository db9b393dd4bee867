"""Turns the bar lines of a pattern into notes. The notation is described in resources/expressions/README.md."""

import math
import re
from dataclasses import dataclass, field
from fractions import Fraction

from catalogue.source import Line

TICKS_PER_BEAT = 960
OCTAVE = 12
C3 = 60

PITCH_CLASSES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
ACCIDENTALS = {"": 0, "#": 1, "b": -1}
DYNAMICS = {"pp": 40, "p": 56, "mp": 72, "mf": 86, "f": 102}
MARK_VELOCITIES = {"!": 24, "?": -28, "'": 0}
METRIC_STRESS = 7
STACCATO = Fraction(1, 2)

NOTE_NAME = re.compile(r"([A-G])([#b]?)([0-6])")
TOKEN = re.compile(r"[()]|[^\s()]+")


@dataclass(frozen=True)
class Swing:
    """Delays every second step: `share` is the part of a pair of steps that the first one takes."""

    pair_ticks: int = TICKS_PER_BEAT
    share: Fraction = Fraction(1, 2)

    def apply(self, ticks):
        pairs, phase = divmod(Fraction(ticks) / self.pair_ticks, 1)
        first, second = min(phase * 2, 1), max(phase * 2 - 1, 0)
        return round((pairs + first * self.share + second * (1 - self.share)) * self.pair_ticks)


@dataclass
class Metre:
    numerator: int = 4
    denominator: int = 4
    swing: Swing = Swing()

    @property
    def bar_ticks(self):
        return self.numerator * 4 * TICKS_PER_BEAT // self.denominator

    def stress(self, ticks):
        """What a player adds to a note on the bar line, and takes from one between the beats."""
        is_compound = self.denominator == 8 and self.numerator % 3 == 0
        beat_ticks = TICKS_PER_BEAT * 3 // 2 if is_compound else TICKS_PER_BEAT
        in_bar = ticks % self.bar_ticks
        if in_bar == 0:
            return METRIC_STRESS
        return 0 if in_bar % beat_ticks == 0 else -METRIC_STRESS


@dataclass
class Layer:
    """One hand or voice, as written: its bars, each with the line that holds it."""

    line: Line
    velocity: int = DYNAMICS["mf"]
    pedal: bool = False
    bars: list = field(default_factory=list)


@dataclass
class Note:
    key: int
    start: int
    end: int
    velocity: int
    layer: int
    line: Line


@dataclass
class Strike:
    """A note or chord as written, before swing and articulation."""

    keys: list
    marks: str
    start: Fraction
    end: Fraction
    line: Line


def parse_keys(text, names, line):
    """The keys of notes and named chords joined by '+'."""
    keys = []
    for name in text.split("+"):
        if name in names:
            keys += names[name]
        elif match := NOTE_NAME.fullmatch(name):
            letter, accidental, octave = match.groups()
            keys.append(C3 + (int(octave) - 3) * OCTAVE + PITCH_CLASSES[letter] + ACCIDENTALS[accidental])
        else:
            raise line.error(f"'{name}' is neither a note nor a named chord")
    return keys


def render(layers, metre, names):
    """The notes of all layers in order of time, and the length of the pattern in ticks."""
    bar_count = max(len(layer.bars) for layer in layers)
    notes = []
    for number, layer in enumerate(layers):
        if bar_count % len(layer.bars):
            raise layer.line.error(f"{len(layer.bars)} bars do not repeat evenly over {bar_count}")
        for strike in _read_strikes(layer.bars * (bar_count // len(layer.bars)), metre, names):
            notes += _play(strike, layer, number, metre)

    notes.sort(key=lambda note: (note.start, note.key))
    _end_notes_where_struck_again(notes)
    return notes, bar_count * metre.bar_ticks


def _read_strikes(bars, metre, names):
    strikes = []
    for number, (text, line) in enumerate(bars):
        for token, start, end in _spread(_nest(text, line), number * metre.bar_ticks, metre.bar_ticks, line):
            if token == "-":
                if not strikes or strikes[-1].end != start:
                    raise line.error("'-' has no note to hold")
                strikes[-1].end = end
            elif token != ".":
                pitches = token.rstrip("".join(MARK_VELOCITIES))
                strikes.append(Strike(parse_keys(pitches, names, line), token[len(pitches):], start, end, line))
    return strikes


def _nest(text, line):
    """The steps of a bar; a bracketed group is a list of steps."""
    groups = [[]]
    for token in TOKEN.findall(text):
        if token == "(":
            groups.append([])
        elif token == ")":
            if len(groups) == 1:
                raise line.error("')' closes nothing")
            closed = groups.pop()
            groups[-1].append(closed)
        else:
            groups[-1].append(token)
    if len(groups) > 1:
        raise line.error("'(' is not closed in its bar")
    return groups[0]


def _spread(steps, start, length, line):
    """Shares a stretch of time equally among steps, yielding each token with its start and end."""
    if not steps:
        raise line.error("empty bar or brackets")
    step_length = Fraction(length) / len(steps)
    if step_length.denominator != 1:
        raise line.error(f"{len(steps)} steps do not divide their time evenly; is one missing?")
    for index, step in enumerate(steps):
        step_start = start + index * step_length
        if isinstance(step, list):
            yield from _spread(step, step_start, step_length, line)
        else:
            yield step, step_start, step_start + step_length


def _play(strike, layer, layer_number, metre):
    end = strike.end
    if "'" in strike.marks:
        end = strike.start + (end - strike.start) * STACCATO
    elif layer.pedal:
        end = math.ceil(end / metre.bar_ticks) * metre.bar_ticks

    velocity = layer.velocity + metre.stress(strike.start) + sum(MARK_VELOCITIES[mark] for mark in strike.marks)
    velocity = max(1, min(velocity, 127))
    start, end = metre.swing.apply(strike.start), metre.swing.apply(end)
    return [Note(key, start, end, velocity, layer_number, strike.line) for key in strike.keys]


def _end_notes_where_struck_again(notes):
    latest = {}
    for note in notes:
        if earlier := latest.get(note.key):
            if earlier.start == note.start:
                raise note.line.error("one key is struck twice at the same moment")
            earlier.end = min(earlier.end, note.start)
        latest[note.key] = note
