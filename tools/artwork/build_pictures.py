"""Draws the pictures of the interface from their vector sources, as the manifest lists them.

usage: build_pictures.py --manifest FILE --sources FOLDER (--list | --output FOLDER [--rsvg-convert PROGRAM])

--list prints the file names that the manifest asks for, separated by ";", for CMake to compile in.
"""

import argparse
import concurrent.futures
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SVG = "http://www.w3.org/2000/svg"
ElementTree.register_namespace("", SVG)

# The colour and opacity that "currentColor" takes in each state, and whether the parts marked for the other look stay.
STATES = {
    "off": ("#FFFFFF", 0.45, "off"),
    "on": ("#FFFFFF", 0.9, "on"),
    "lit": ("#5EADB2", 1.0, "on"),
    "plain": ("#FFFFFF", 1.0, "on"),
    "plain-off": ("#FFFFFF", 1.0, "off"),
    "alert": ("#EF1F1F", 1.0, "on"),
    "on-white-key": ("#1C1C1C", 0.8, "on"),
    "on-black-key": ("#FFFFFF", 0.9, "on"),
}

# A part of class "option-NAME" is drawn only in the pictures whose source names it ("headers/browse+dividers"), so that
# the variants of a header come from one source.
OPTION = "option-"


class Picture:
    def __init__(self, line_number, fields):
        if len(fields) != 4:
            raise ValueError(f"line {line_number}: wants a name, a size, a source and a state")
        self.name, size, self.source, self.state = fields
        match = re.fullmatch(r"(\d+)x(\d+)", size)
        stem, dot, extension = self.name.rpartition("_")
        if not dot or extension not in ("png", "svg"):
            raise ValueError(f"line {line_number}: {self.name} does not end in _png or _svg")
        self.file_name = f"{stem}.{extension}"
        self.extension = extension
        if self.source == "-":
            self.size = None
            return
        if not match:
            raise ValueError(f"line {line_number}: {size} is not WIDTHxHEIGHT")
        if self.state not in STATES:
            raise ValueError(f"line {line_number}: unknown state {self.state}")
        self.size = (int(match[1]), int(match[2]))

    @property
    def drawn(self):
        return self.source != "-"

    @property
    def source_file(self):
        """The vector source's name, without the options that follow it."""
        return self.source.split("+")[0]

    @property
    def options(self):
        return self.source.split("+")[1:]


def read_manifest(path):
    pictures = []
    for number, line in enumerate(pathlib.Path(path).read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if line:
            pictures.append(Picture(number, line.split()))
    names = [picture.name for picture in pictures]
    if len(set(names)) != len(names):
        raise ValueError("a name is listed twice")
    return pictures


def is_hidden(element, hidden_look, options):
    for name in element.get("class", "").split():
        if name == hidden_look:
            return True
        if name.startswith(OPTION) and name[len(OPTION):] not in options:
            return True
    return False


def styled_source(picture, sources):
    """The source with the state's colour, without the parts meant for the other look or for options the picture does
    not name, at the picture's size."""
    colour, opacity, look = STATES[picture.state]
    hidden = "when-on" if look == "off" else "when-off"
    options = picture.options

    tree = ElementTree.parse(sources / f"{picture.source_file}.svg")
    root = tree.getroot()
    for parent in list(root.iter()):
        for child in list(parent):
            if is_hidden(child, hidden, options):
                parent.remove(child)

    width, height = picture.size
    root.set("width", str(width))
    root.set("height", str(height))
    group = ElementTree.Element(f"{{{SVG}}}g", {"opacity": f"{opacity:g}"})
    group.extend(list(root))
    for child in list(root):
        root.remove(child)
    root.append(group)
    return ElementTree.tostring(root, encoding="unicode").replace("currentColor", colour)


def draw(picture, sources, output, rsvg_convert):
    text = styled_source(picture, sources)
    target = output / picture.file_name
    if picture.extension == "svg":
        target.write_text(text)
        return
    with tempfile.NamedTemporaryFile("w", suffix=".svg") as styled:
        styled.write(text)
        styled.flush()
        width, height = picture.size
        subprocess.run([rsvg_convert, "--width", str(width), "--height", str(height), "--format", "png",
                        "--output", str(target), styled.name], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--sources", required=True, type=pathlib.Path)
    parser.add_argument("--output", type=pathlib.Path)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--rsvg-convert", default="rsvg-convert")
    arguments = parser.parse_args()

    drawn = [picture for picture in read_manifest(arguments.manifest) if picture.drawn]
    if arguments.list:
        print(";".join(picture.file_name for picture in drawn), end="")
        return

    arguments.output.mkdir(parents=True, exist_ok=True)
    # A few at a time: the build runs other jobs beside this one.
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        jobs = [pool.submit(draw, picture, arguments.sources, arguments.output, arguments.rsvg_convert)
                for picture in drawn]
        for job in jobs:
            job.result()


if __name__ == "__main__":
    try:
        main()
    except (ValueError, OSError, subprocess.CalledProcessError, ElementTree.ParseError) as error:
        sys.exit(f"build_pictures: {error}")
