import re
import tempfile
import unittest
from itertools import pairwise
from pathlib import Path

from catalogue.source import SourceError
from chord_sets.chords import QUALITIES, read_chords
from chord_sets.sets import read_library
from chord_sets.voicing import STYLES, is_muddy, voice_progression
from guitar.build_guitar_shapes import read_shapes


class SourceTest(unittest.TestCase):
    def assert_refused(self, read, file_name, lines, message):
        """The last of the lines is the one to blame."""
        with self.subTest(lines[-1]), tempfile.TemporaryDirectory() as folder:
            path = Path(folder, file_name)
            path.parent.mkdir(exist_ok=True)
            path.write_text("\n".join(lines))
            with self.assertRaisesRegex(SourceError, f"{re.escape(str(path))}:{len(lines)}: error: .*{message}"):
                read(path)


class Voicing(unittest.TestCase):
    def test_every_quality_sounds_its_tones_over_its_bass_in_every_style(self):
        for style_name, style in STYLES.items():
            for symbol in (root + quality for root in ("C", "Eb", "F#", "A") for quality in QUALITIES):
                with self.subTest(style=style_name, symbol=symbol):
                    (chord,) = read_chords(symbol)
                    (pitches,) = voice_progression([chord], style)
                    self.assertEqual({pitch % 12 for pitch in pitches}, chord.tones())
                    self.assertEqual(pitches[0] % 12, chord.root)
                    self.assertFalse(is_muddy(pitches))

    def test_holds_common_tones_and_moves_the_rest_by_step(self):
        voiced = voice_progression(read_chords("[C3 C4 E4 G4] Am F Dm"), STYLES["close"])
        self.assertEqual([chord[1:] for chord in voiced], [(60, 64, 67), (60, 64, 69), (60, 65, 69), (62, 65, 69)])

    def test_keeps_a_walking_bass_in_one_line(self):
        voiced = voice_progression(read_chords("C G/B Am C/G F C/E"), STYLES["close"])
        self.assertEqual([before[0] - after[0] for before, after in pairwise(voiced)], [1, 2, 2, 2, 1])


class ChordSetSources(SourceTest):
    def test_mistakes_name_their_line(self):
        for line, message in (
            ("b | Band | Two | Sad", "expected"),
            ("b | Band | Two | Sad | C Hm", "not a chord symbol"),
            ("b | Band | Two | Sad | C [E3 C3]", "do not ascend"),
            ("b | Band | Two | Sad | C [C2 E2 G2]", "too close"),
            ("b | Band | Two | Sad | loud: C F", "styles"),
            ("b | Band | Two | Soggy | C F", "not a mood"),
            ("b | Band | Two | | C F", "1 to 3 moods"),
            ("a | Band | Two | Sad | C F", "same key"),
            ("b | Band | one | Sad | C F", "same group and name"),
            ("b | Band | Two | Sad | [D3 A3] [E3 B3]", "same chords"),
        ):
            lines = ["# A comment", "a | Band | One | Sad | [C3 G3] [D3 A3]", line]
            self.assert_refused(lambda path: read_library(path.parent), "community.txt", lines, message)

    def test_an_explore_genre_must_be_complete(self):
        for chords, message in (("C F", "16 chords"), ("C " * 16, "three sets")):
            lines = [f"a | Pop | Day | bright | {chords}"]
            self.assert_refused(lambda path: read_library(path.parents[1]), "explore/pop.txt", lines, message)


class GuitarSources(SourceTest):
    def test_mistakes_name_their_line(self):
        chord_types = {"maj": {"formula": ["1", "3", "5"]}}
        for line, message in (
            ("major | C | x35553 | x12341", "not a chord type"),
            ("maj | C | x35543 | x13421", "not in the chord"),
            ("maj | C | x355xx | x134xx", "lacks the chord's 3"),
            ("maj | C | x35553 | x1234-", "needs a finger"),
            ("maj | C | x35553 | x41234", "cannot be at fret"),
            ("maj | C | x35558 | x12224", "spans"),
            ("maj | C | x3x553 | x1x341", "barre"),
            ("maj | E | 022100 | -231--", "already"),
            ("maj | C | x32010 | x32-1-", "every root"),
        ):
            lines = ["maj | G | 355433 | 134211", line]
            self.assert_refused(lambda path: read_shapes(path, chord_types), "shapes.txt", lines, message)
