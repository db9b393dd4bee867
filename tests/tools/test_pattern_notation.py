import tempfile
import unittest
from pathlib import Path

from catalogue.source import SourceError
from expressions.build_expressions import pattern_files, read_library

ID = "id 00000000-0000-4000-8000-000000000001"


def build(folder, body, subfolder="Pop"):
    """The files of one pattern, whose body starts on line 6."""
    subfolder_line = "" if folder == "Passages" else f"subfolder {subfolder}"
    with tempfile.TemporaryDirectory() as directory:
        path = Path(directory, "patterns.txt")
        path.write_text(f"folder {folder}\n{subfolder_line}\npattern Tune\n{ID}\ntags Calm / Pop\n{body}")
        return [file for pattern in read_library([path]) for file in pattern_files(pattern)]


def build_two(folder, first, second, second_folder=None):
    """The files of two patterns, the first of which starts on line 3."""
    with tempfile.TemporaryDirectory() as directory:
        path = Path(directory, "patterns.txt")
        header = f"folder {folder}\nsubfolder Pop\npattern One\n{ID}\ntags Calm / Pop\n{first}\n"
        if second_folder:
            header += f"folder {second_folder}\nsubfolder Pop\n"
        path.write_text(header + f"pattern Two\nid 00000000-0000-4000-8000-000000000002\ntags Calm / Pop\n{second}")
        return [file for pattern in read_library([path]) for file in pattern_files(pattern)]


def columns(file, *members):
    return [tuple(event[member] for member in members) for event in file["expressionsData"]["events"]]


class PatternNotation(unittest.TestCase):
    def test_times_notes(self):
        cases = {
            "| C3 (D3' E3) - (. . G3) |": [(60, 0, 960), (62, 960, 240), (64, 1440, 1440), (67, 3520, 320)],
            "swing 8 75%\n| (C3 D3) . . . |": [(60, 0, 720), (62, 720, 240)],
            "pedal | C3 E3 C3 . |": [(60, 0, 1920), (64, 960, 2880), (60, 1920, 1920)],
            "| . E3 |\n> | - . |\n| C3 . |": [(60, 0, 1920), (64, 1920, 3840), (60, 3840, 1920)],
        }
        for body, notes in cases.items():
            with self.subTest(body):
                self.assertEqual(columns(build("Melody", body)[0], "noteNumber", "position", "duration"), notes)

    def test_accents_add_to_the_stress_of_the_bar(self):
        file = build("Melody", "p | C3 D3! (E3 E3) G3? |")[0]
        self.assertEqual(columns(file, "velocity"), [(63,), (80,), (56,), (49,), (28,)])

    def test_writes_a_minor_variant_in_the_key_that_the_library_expects(self):
        body = "| C3 E3 |\nminor\n| C3 Eb3 |"
        major, minor = build("Phrases", body)
        self.assertEqual((major["name"], minor["name"]), ("Tune - C Major", "Tune - C Minor"))
        self.assertEqual(columns(minor, "noteNumber"), [(60,), (63,)])
        self.assertEqual(columns(build("Phrases", body, "Avant Garde")[1], "noteNumber"), [(57,), (60,)])

    def test_stops_at_a_mistake_with_its_line(self):
        cases = [
            ("Melody", "| C3 H3 |", 6, "neither a note"),
            ("Melody", "| C3 (D3 |", 6, "not closed"),
            ("Melody", "| C3 . - . |", 6, "no note to hold"),
            ("Melody", "| C3 D3 E3 F3 G3 A3 B3 |", 6, "evenly"),
            ("Melody", "| C3 |\n| C3 |", 7, "struck twice"),
            ("Melody", "| C3 | . |", 3, "sounds in the last"),
            ("Melody", "time 3/4\n| C3 |", 3, "whole number"),
            ("Melody", "tags Cross / Pop", 6, "not a mood"),
            ("Melody", "| C3 Eb3 E3 G3 |", 6, "Aeolian"),
            ("Melody", f"| C3 |\npattern Other\n{ID}\ntags Calm / Pop\n| C3 |", 7, "id is already used"),
            ("Melody", "| C3 |\npattern Ursa Minor", 7, "does not end in"),
            ("Bass", "| C1 C2 G2 . |", 6, "octave apart"),
            ("Performances", "| C3 D3 |", 6, "only C, E, G and B"),
            ("StrummedSequences", "| X U |", 6, "without a gap"),
            ("Passages", "| X+C4 |", 6, "only chord"),
            ("Passages", "| C2 E3 |", 6, "must play X"),
        ]
        for folder, body, line, message in cases:
            with self.subTest(body), self.assertRaisesRegex(SourceError, rf"patterns\.txt:{line}: .*{message}"):
                build(folder, body)

    def test_refuses_a_second_pattern_of_a_folder_with_the_same_rhythm_and_contour(self):
        same = [
            ("| C3 (D3 E3) G3 . |", "| D3 (E3 F3) A3 . |"),  # moved to another key
            ("| C3 (D3 E3) G3 . |", "| C3 (E3 G3) C4 . |"),  # other steps, the same ups and downs
            ("| C3 (D3 E3) G3 . |", "mp | C3! (D3' E3?) G3 - |"),  # other touch and lengths
            ("| C3+E3 G2 |", "| E3+G3 C3 |"),  # chords ranked note by note
            ("| C3 (D3 E3) G3 . |", "| C3 (D3 E3) G3 . | C3 (D3 E3) G3 . |"),  # the same bar twice
        ]
        refusal = r"patterns\.txt:7: .*contour of 'One' at .*patterns\.txt:3$"
        for first, second in same:
            with self.subTest(second), self.assertRaisesRegex(SourceError, refusal):
                build_two("Melody", first, second)

        different = [
            ("| C3 (D3 E3) G3 . |", "| C3 (E3 D3) G3 . |"),  # another contour
            ("| C3 (D3 E3) G3 . |", "| C3 D3 (E3 G3) . |"),  # another rhythm
            ("| (C3 D3 E3 G3) . |", "swing 8 60%\n| (C3 D3 E3 G3) . |"),  # swung
            ("| C3 (D3 E3) G3 . |", "| C3 (D3 E3) G3 . | C3 . . . |"),  # longer
            ("| C3+E3 G2 |", "| C3 G2 |"),  # fewer notes at once
        ]
        for first, second in different:
            with self.subTest(second):
                self.assertEqual(len(build_two("Melody", first, second)), 2)
        self.assertEqual(len(build_two("Melody", "| C3 E3 |", "| C3 E3 |", second_folder="Phrases")), 2)

    def test_reads_a_folder_file_before_the_files_below_a_folder_of_its_name(self):
        with tempfile.TemporaryDirectory() as directory:
            below = Path(directory, "Melody", "Pop Melody.txt")
            below.parent.mkdir()
            below.write_text(f"folder Melody\nsubfolder Pop\npattern Below\n{ID}\ntags Calm / Pop\n| C3 E3 |")
            top = Path(directory, "Melody.txt")
            other_id = "id 00000000-0000-4000-8000-000000000002"
            top.write_text(f"folder Melody\nsubfolder Pop\npattern Top\n{other_id}\ntags Calm / Pop\n| E3 |")
            self.assertEqual([pattern.name for pattern in read_library([below, top])], ["Top", "Below"])
