"""Reads the notes of a Standard MIDI File: enough to check what the program exports."""

import struct
from dataclasses import dataclass


@dataclass(frozen=True)
class Note:
    key: int
    start: int
    end: int
    velocity: int
    channel: int


@dataclass
class Track:
    name: str
    notes: list


def read_variable_length(data, position):
    value = 0
    while True:
        byte = data[position]
        position += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, position


def read_track(data):
    name, notes, sounding = "", [], {}
    position, time, status = 0, 0, 0
    while position < len(data):
        delta, position = read_variable_length(data, position)
        time += delta
        if data[position] & 0x80:
            status = data[position]
            position += 1
        if status == 0xFF:
            kind = data[position]
            length, position = read_variable_length(data, position + 1)
            if kind == 0x03:
                name = data[position : position + length].decode("latin-1")
            position += length
        elif status in (0xF0, 0xF7):
            length, position = read_variable_length(data, position)
            position += length
        else:
            kind, channel = status & 0xF0, status & 0x0F
            size = 1 if kind in (0xC0, 0xD0) else 2
            values = data[position : position + size]
            position += size
            if kind == 0x90 and values[1] > 0:
                sounding.setdefault((channel, values[0]), []).append((time, values[1]))
            elif kind in (0x80, 0x90):
                started = sounding.get((channel, values[0]))
                if not started:
                    raise ValueError("note-off without note-on, key %d at %d" % (values[0], time))
                start, velocity = started.pop(0)
                notes.append(Note(values[0], start, time, velocity, channel))
    left = [key for key, starts in sounding.items() if starts]
    if left:
        raise ValueError("notes never ended: %s" % left)
    return Track(name, sorted(notes, key=lambda note: (note.start, note.key)))


def read_midi_file(path):
    """Returns (ticks per quarter note, tracks)."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:4] != b"MThd":
        raise ValueError("not a MIDI file")
    header_length, _, track_count, division = struct.unpack(">IHHH", data[4:14])
    position, tracks = 8 + header_length, []
    for _ in range(track_count):
        if data[position : position + 4] != b"MTrk":
            raise ValueError("expected a track at byte %d" % position)
        (length,) = struct.unpack(">I", data[position + 4 : position + 8])
        tracks.append(read_track(data[position + 8 : position + 8 + length]))
        position += 8 + length
    return division, tracks
