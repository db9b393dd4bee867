"""Voices chords as a keyboard player would.

The bass line is settled first. Over each bass note, every way the two hands could hold the chord is priced by how it
sounds alone; the path through them is then taken on which those prices and the movement of the voices add up least.
"""

from dataclasses import dataclass
from functools import cache
from itertools import combinations, pairwise
from typing import Callable

from catalogue.music import OCTAVE
from chord_sets.chords import Symbol

SEMITONE, WHOLE_TONE, MINOR_THIRD, FIFTH, MINOR_NINTH, TENTH, TWELFTH = 1, 2, 3, 7, 13, 16, 19

# For an interval in semitones, the lowest MIDI pitch on which it still sounds clear.
LOW_INTERVAL_LIMITS = {1: 52, 2: 51, 3: 48, 4: 46, 5: 45, 6: 46, 7: 34, 8: 41, 9: 41, 10: 38, 11: 40, 13: 40, 14: 39}

BASS_REACH = 9
TOP_REACH = 9
RIGHT_HAND_NOTES = 3
MOST_NOTES_WITH_DOUBLING = 4
GRIPS_CONSIDERED = 16

# Prices, in semitones of movement.
BASS_OFF_CENTRE = 0.06
TOP_OFF_CENTRE = 0.12
TOP_MOVEMENT = 0.8
DOUBLING = 0.7
BASS_DOUBLED_IN_A_SECOND = 1.5
HOLE_BETWEEN_HANDS = 0.6
CLUSTER = 2.5
SEMITONE_ON_TOP = 12
INNER_MINOR_NINTH = 10
SHARP_NINTH_UNDER_THIRD = 10
PARALLEL_OUTER_VOICES = 1.5


def bass_alone(_symbol, bass):
    return [(bass,)]


def bass_in_octaves(_symbol, bass):
    return [(bass, bass + OCTAVE)]


def bass_with_fifth(symbol, bass):
    """Inversions and chords without a fifth take the octave, or nothing where the right hand needs the room."""
    if symbol.bass == symbol.root and symbol.tones("5"):
        return [(bass, bass + FIFTH)]
    return bass_in_octaves(symbol, bass) + bass_alone(symbol, bass)


def bass_with_guide_tone(symbol, bass):
    guides = symbol.tones("3", "b3", "6", "bb7", "b7", "7") - {symbol.bass}
    hands = [(bass, pitch) for pitch in range(bass + MINOR_THIRD, bass + TENTH + 1) if pitch % OCTAVE in guides]
    return hands or bass_alone(symbol, bass)


@dataclass(frozen=True)
class Style:
    """Where the bass and the top voice like to be, as MIDI pitches, and what the hands do."""

    bass: int
    top: int
    left_hands: Callable
    drops_second_voice: bool = False


STYLES = {
    "close": Style(bass=45, top=68, left_hands=bass_alone),
    "octave": Style(bass=38, top=69, left_hands=bass_in_octaves),
    "ballad": Style(bass=43, top=68, left_hands=bass_with_fifth),
    "shell": Style(bass=44, top=69, left_hands=bass_with_guide_tone),
    "open": Style(bass=46, top=72, left_hands=bass_alone, drops_second_voice=True),
    "wide": Style(bass=42, top=74, left_hands=bass_with_fifth, drops_second_voice=True),
    "stab": Style(bass=48, top=72, left_hands=bass_alone),
}
DEFAULT_STYLE = STYLES["close"]


class Grip:
    """One way to hold a chord: ascending MIDI pitches, and their price."""

    def __init__(self, pitches, price=0.0):
        self.pitches = pitches
        self.price = price
        self.bass, *self.upper = pitches
        self.top = pitches[-1]


def voice_progression(chords, style):
    """The pitches of each chord, every one leading smoothly to the next."""
    basses = _cheapest_path(
        [_bass_notes(chord, style) for chord in chords], lambda bass: _bass_price(bass, style), _bass_movement
    )
    choices = [_grips(chord, bass, style) for chord, bass in zip(chords, basses)]
    return [grip.pitches for grip in _cheapest_path(choices, lambda grip: grip.price, _movement)]


def voice_palette(chords, style):
    """The pitches of chords that will be played in any order: each stays close to the first."""
    home = voice_progression(chords[:1], style)[0]
    return [home] + [voice_progression([home, chord], style)[1] for chord in chords[1:]]


def is_muddy(pitches):
    return any(low < LOW_INTERVAL_LIMITS.get(high - low, 0) for low, high in pairwise(pitches))


def _cheapest_path(choices, price, step_price):
    """One of each list of choices, so that the sum of their prices and of the steps between them is least."""
    paths = [(price(choice), [choice]) for choice in choices[0]]
    for options in choices[1:]:
        extended = []
        for choice in options:
            totals = [total + step_price(path[-1], choice) for total, path in paths]
            best = totals.index(min(totals))
            extended.append((totals[best] + price(choice), paths[best][1] + [choice]))
        paths = extended
    return min(paths, key=lambda path: path[0])[1]


def _pitches_near(centre, reach, pitch_class):
    return [pitch for pitch in range(centre - reach, centre + reach + 1) if pitch % OCTAVE == pitch_class]


def _bass_notes(chord, style):
    if not isinstance(chord, Symbol):
        return [chord[0]]
    notes = [bass for bass in _pitches_near(style.bass, BASS_REACH, chord.bass) if _grips(chord, bass, style)]
    if not notes:
        raise ValueError(f"the chord {' '.join(chord.degrees)} does not lie under the hands in this style")
    return notes


def _bass_price(bass, style):
    return BASS_OFF_CENTRE * (bass - style.bass) ** 2


def _bass_movement(before, after):
    """Fourths and fifths are at home in a bass line; a step turned into a seventh is not."""
    leap = abs(after - before)
    return min(leap, MINOR_THIRD) + 2 * max(0, leap - FIFTH)


def _movement(before, after):
    voices = _distance(before.upper, after.upper) + _distance(after.upper, before.upper)
    outer_interval = (before.top - before.bass) % OCTAVE
    is_parallel = outer_interval in (0, FIFTH) and after.top - before.top == after.bass - before.bass != 0
    return voices / 2 + TOP_MOVEMENT * abs(after.top - before.top) + PARALLEL_OUTER_VOICES * is_parallel


def _distance(voices, targets):
    return sum([min([abs(voice - target) for target in targets]) for voice in voices])


@cache
def _grips(chord, bass, style):
    """The best-sounding grips over a bass note."""
    if not isinstance(chord, Symbol):
        return [Grip(chord)]
    grips = [
        Grip(left + right, _price(chord, left, right, style))
        for left in style.left_hands(chord, bass)
        for tones in _right_hand_tones(chord, left)
        for right in _right_hands(tones, style)
        if right[0] - left[-1] >= WHOLE_TONE and not is_muddy(left + right)
    ]
    return sorted(grips, key=lambda grip: grip.price)[:GRIPS_CONSIDERED]


def _right_hand_tones(symbol, left):
    """What the left hand leaves over, with or without doublings. Colour tones and major thirds are never doubled."""
    missing = symbol.tones() - {pitch % OCTAVE for pitch in left}
    spare = sorted(symbol.tones("1", "5", "b3") - missing)
    fewest = min(RIGHT_HAND_NOTES, len(missing) + len(spare))
    for count in range(len(spare) + 1):
        if len(missing) + count >= fewest and (count == 0 or len(missing) + count <= MOST_NOTES_WITH_DOUBLING):
            yield from (missing | set(doubled) for doubled in combinations(spare, count))


def _right_hands(tones, style):
    """Each inversion of the tones, stacked downwards from a top note near the style's."""
    for tone in sorted(tones):
        for top in _pitches_near(style.top, TOP_REACH, tone):
            below = [pitch for pitch in range(top, top - 3 * OCTAVE, -1) if pitch % OCTAVE in tones]
            hand = below[: max(RIGHT_HAND_NOTES, len(tones))]
            if style.drops_second_voice and len(tones) >= RIGHT_HAND_NOTES:
                hand[1] -= OCTAVE
            yield tuple(sorted(hand))


def _is_sharp_ninth_under_third(symbol, pitches):
    if "#9" not in symbol.degrees:
        return False
    lowest = min(pitch for pitch in pitches if pitch % OCTAVE in symbol.tones("3", "#9"))
    return lowest % OCTAVE in symbol.tones("#9")


def _price(symbol, left, right, style):
    pitches = left + right
    doublings = len(pitches) - len({pitch % OCTAVE for pitch in pitches})
    seconds = [pair for pair in pairwise(pitches) if pair[1] - pair[0] <= WHOLE_TONE]
    crowding_doublings = sum(pitch % OCTAVE == symbol.bass for pair in seconds for pitch in pair)
    clusters = sum(high - low <= MINOR_THIRD for low, high in zip(pitches, pitches[2:]))
    minor_ninths = sum(high - low == MINOR_NINTH for low, high in combinations(pitches[1:], 2))
    return (
        TOP_OFF_CENTRE * (right[-1] - style.top) ** 2
        + DOUBLING * doublings
        + BASS_DOUBLED_IN_A_SECOND * crowding_doublings
        + HOLE_BETWEEN_HANDS * max(0, right[0] - left[-1] - TWELFTH)
        + CLUSTER * clusters
        + SEMITONE_ON_TOP * (right[-1] - right[-2] == SEMITONE)
        + INNER_MINOR_NINTH * minor_ninths
        + SHARP_NINTH_UNDER_THIRD * _is_sharp_ninth_under_third(symbol, pitches)
    )
