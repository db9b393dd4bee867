"""Reads the chord sets of resources/chord_sets, whose README describes the notation."""

from dataclasses import dataclass

from catalogue.music import stable_uuid
from catalogue.source import Line, check_moods, read_lines, split_words
from chord_sets.chords import read_chords
from chord_sets.voicing import DEFAULT_STYLE, STYLES, is_muddy, voice_palette, voice_progression

MOST_MOODS = 3
EXPLORE_MOODS = ("bright", "dark", "neutral")
EXPLORE_CHORDS = 16

# The program names these sets itself.
FIXED_UUIDS = {"explore-pop-bright": "6a08de79-aa6c-457d-ba55-066d66442555"}


@dataclass(frozen=True)
class Kind:
    """The sets of one file, or of one folder of files, and how the catalogue wants them."""

    sources: str
    category: str
    type: str = ""
    name_format: str = "{name}"
    subfolder_format: str = "{group}"
    tag_name_format: str = "{name}"


VOICINGS = Kind("voicings.txt", "Voicings", "voicing")
COMMON = Kind(
    "common_progressions.txt",
    "Song Sets",
    "song",
    name_format="{name} ({group})",
    subfolder_format="Common Progressions",
    tag_name_format="{name} ({group})",
)
SONGS = Kind("songs/*.txt", "Song Sets", "song")
ARTISTS = Kind("artists/*.txt", "Artist Sets", "artist")
COMMUNITY = Kind("community.txt", "Community", "community")
UNCOMMON = Kind("uncommon.txt", "Uncommon", "song", name_format="{group} {name}")
EXPLORE = Kind("explore/*.txt", "Explore")

# In the order of the catalogue.
KINDS = (VOICINGS, COMMON, SONGS, ARTISTS, COMMUNITY, UNCOMMON, EXPLORE)


@dataclass(frozen=True)
class ChordSet:
    line: Line
    kind: Kind
    key: str
    group: str
    name: str
    moods: list
    chords: list

    @property
    def uuid(self):
        return FIXED_UUIDS.get(self.key) or stable_uuid(f"chord set {self.key}")

    def format(self, template):
        return template.format(name=self.name, group=self.group)


def read_library(folder):
    """Every set, voiced and checked. Raises SourceError."""
    files = [(path, kind) for kind in KINDS for path in sorted(folder.glob(kind.sources))]
    sets = [_read_set(line, kind) for path, kind in files for line in read_lines(path)]
    browsed = [chord_set for chord_set in sets if chord_set.kind not in (VOICINGS, EXPLORE)]
    _check_unique(sets, "key", lambda chord_set: chord_set.key)
    _check_unique(sets, "group and name", lambda chord_set: (chord_set.group.lower(), chord_set.name.lower()))
    _check_unique(browsed, "chords, in some key,", _shape_of)
    _check_explore_order([chord_set for chord_set in sets if chord_set.kind is EXPLORE])
    return sets


def _read_set(line, kind):
    fields = [field.strip() for field in line.text.split("|")]
    if len(fields) != 5 or not all(fields[:3]):
        raise line.error("expected: key | group | name | moods | chords")
    key, group, name, moods, chords = fields

    try:
        chord_set = ChordSet(line, kind, key, group, name, split_words(moods), _voice(chords, kind))
    except ValueError as error:
        raise line.error(error) from None

    _check_words(chord_set)
    return chord_set


def _voice(text, kind):
    style_name, _, chord_text = text.rpartition(":")
    if style_name and style_name not in STYLES:
        raise ValueError(f"'{style_name}' is not one of the styles {', '.join(STYLES)}")

    chords = read_chords(chord_text)
    if len(chords) < 2:
        raise ValueError("a set needs at least two chords")
    if kind is EXPLORE and len(chords) != EXPLORE_CHORDS:
        raise ValueError(f"an Explore set has {EXPLORE_CHORDS} chords, not {len(chords)}")

    voice = voice_palette if kind is EXPLORE else voice_progression
    voiced = voice(chords, STYLES.get(style_name, DEFAULT_STYLE))
    for number, pitches in enumerate(voiced, start=1):
        if is_muddy(pitches):
            raise ValueError(f"chord {number} has notes too close together for how low they are")
    return voiced


def _check_words(chord_set):
    line, kind = chord_set.line, chord_set.kind
    if kind is COMMON and set("()") & set(chord_set.name + chord_set.group):
        raise line.error("the name of a common progression cannot hold parentheses")
    if kind is UNCOMMON and " " in chord_set.group:
        raise line.error("an uncommon progression cannot hold spaces")
    if kind not in (VOICINGS, EXPLORE):
        check_moods(chord_set.moods, line)
        if not 1 <= len(chord_set.moods) <= MOST_MOODS:
            raise line.error(f"a set has 1 to {MOST_MOODS} moods")


def _shape_of(chord_set):
    first_bass = chord_set.chords[0][0]
    return tuple(tuple(pitch - first_bass for pitch in chord) for chord in chord_set.chords)


def _check_unique(sets, what, identity):
    seen = {}
    for chord_set in sets:
        first = seen.setdefault(identity(chord_set), chord_set).line
        if first is not chord_set.line:
            raise chord_set.line.error(f"same {what} as {first.path}:{first.number}")


def _check_explore_order(sets):
    genres = {}
    for chord_set in sets:
        genres.setdefault(chord_set.group, []).append(chord_set)
    for genre in genres.values():
        if [chord_set.moods for chord_set in genre] != [[mood] for mood in EXPLORE_MOODS]:
            raise genre[0].line.error(f"an Explore genre has three sets: {', '.join(EXPLORE_MOODS)}, in that order")
