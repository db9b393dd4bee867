"""Joins the tag rows of the chord sets and of the patterns into the one catalogue that both libraries read."""

import argparse
import json
from pathlib import Path


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("inputs", type=Path, nargs="*", help="JSON arrays of tag rows")
    arguments = parser.parse_args()

    rows = [row for path in arguments.inputs for row in json.loads(path.read_text(encoding="utf-8"))]
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    arguments.output.write_text(json.dumps(rows, separators=(",", ":")), encoding="utf-8")


if __name__ == "__main__":
    main()
