"""What the catalogue tools share: source lines that know where they stand, and the mood vocabulary."""

from dataclasses import dataclass
from pathlib import Path

MOODS = frozenset((Path(__file__).parents[2] / "resources" / "moods.txt").read_text(encoding="utf-8").split())


class SourceError(Exception):
    """A mistake in a source file, worded as a compiler would so that editors can jump to it."""

    def __init__(self, path, line_number, message):
        super().__init__(f"{path}:{line_number}: error: {message}")


@dataclass(frozen=True)
class Line:
    path: Path
    number: int
    text: str

    def error(self, message):
        return SourceError(self.path, self.number, message)


def read_lines(path):
    """Yields the lines of a file, stripped, but for blank ones and those that start with '#'."""
    for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        text = text.strip()
        if text and not text.startswith("#"):
            yield Line(path, number, text)


def split_words(text):
    """The pieces of a comma-separated list."""
    return [word.strip() for word in text.split(",") if word.strip()]


def check_moods(moods, line):
    for mood in moods:
        if mood not in MOODS:
            raise line.error(f"'{mood}' is not a mood of resources/moods.txt")
