"""One evening with the standalone program, driven from outside as a person would drive it.

First start in an empty home folder, past the tutorial; a chord set from Browse onto the main track; on Arrange an
arpeggio motion and a bass track made from the main track; one note of the first chord moved up a semitone in the piano
roll; play and stop; the song exported as WAV and as MIDI; saved as a user preset; quit. The second start finds the
last session back, begins a new one, loads the preset and exports the MIDI again. The files are then checked against
what was played in.

Positions are those of the editor at its fixed size, measured from the window's top left corner.

usage: journey.py --program PATH --sounds FOLDER [--artefacts FOLDER] [--patience FACTOR]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keeps the source folder clean

from desktop import Screen, TimedOut, find_window, wait_for
from midifile import read_midi_file
import sound

TITLE = "Orvanta 3"
EDITOR_HEIGHT = 834
BANNER_CLOSE = (1172, 45)

# The header.
BROWSE_TAB, ARRANGE_TAB = (156, 57), (238, 57)
PRESET_NAME, PRESET_SAVE = (370, 53), (455, 53)
PLAY_BUTTON, PLAY_ICON, POSITION = (573, 53), (563, 43, 20, 20), (686, 44, 56, 18)
EXPORT_BUTTON, MORE_MENU, NEW_SESSION_ITEM = (956, 53), (1191, 53), (1006, 72)
CLOSE_WINDOW = (1197, 17)

# The tutorial of a first start, and the question after it.
EXIT_TUTORIAL, EXIT_TUTORIAL_TEXT = (1123, 69), (1075, 60, 95, 18)
NOT_ON_STARTUP, STARTUP_QUESTION = (641, 507), (445, 405, 325, 16)

# The Browse page.
UNCOMMON_PROGRESSIONS, AMBER_SET = (80, 290), (600, 208)
CHORD_SET_STRIP_FIRST, CHORD_SET_MENU = (455, 105), (160, 111)
SELECT_ALL_ITEM, ADD_TO_MAIN_TRACK_ITEM = (190, 150), (215, 190)
MAIN_TRACK_FIRST_PAD = (420, 655)

# The Arrange page.
MOTION_BUTTON, MOTION_ARTICULATIONS = (155, 98), (155, 343)
MOTION_ARPEGGIO, MOTION_ARPEGGIO_UP, MOTION_BASS_FOLLOW = (316, 261), (640, 261), (323, 426)
MOTION_TITLE = (560, 198, 100, 24)
FIRST_CLIP, FIRST_CLIP_NAME = (210, 190), (186, 172, 66, 18)
LANES = [(184, 168, 300, 52), (184, 230, 300, 46), (184, 281, 300, 40)]
PIANO_ROLL_TAB, NOTE_GRID_COLUMN = (225, 422), (700, 385, 690)

# The export and preset pop-ups.
POPUP_CLOSE = (938, 209)
EXPORT_TITLE = (570, 198, 80, 24)
EXPORT_AUDIO_BUTTON = EXPORT_MIDI_BUTTON = (702, 610)
EXPORT_MIDI_TAB, MIDI_FORMAT_COMBO, MULTI_TRACK_ITEM = (300, 302), (870, 440), (850, 491)
MIDI_FORMAT_TEXT = (820, 430, 100, 20)
PRESETS_USER, FIRST_PRESET, FIRST_PRESET_TEXT = (300, 343), (600, 261), (500, 252, 120, 18)

# The file dialog: its size, which JUCE gives it, and how far above its bottom edge its name field lies.
FILE_DIALOG_SIZE = (600, 500)
FILE_FIELD_FROM_BOTTOM = 63

PRESET_NAME_TYPED = "Night Song"
BEAT_SECONDS = 0.5  # at 120 beats a minute, the position shown moves on each beat
CHORD_LENGTH = 3840  # a bar of 4/4, in ticks at 960 a quarter
FIRST_SET_CHORDS = [{2, 6, 9}, {6, 10, 1}, {7, 11, 2}, {7, 10, 2}]  # Amber: Dmaj, F#maj, Gmaj, Gm


def bluish(colour):
    red, green, blue = colour
    return blue >= 150 and blue - red >= 70


def count(frame, area, predicate):
    left, top, width, height = area
    return sum(predicate(frame.pixel(x, y)) for y in range(top, top + height) for x in range(left, left + width))


def bright(colour):
    return min(colour) >= 100


class Journey:
    def __init__(self, program, sounds, artefacts, patience):
        self.program = program
        self.artefacts = artefacts
        self.patience = patience
        self.home = tempfile.mkdtemp(prefix="journey-home-")
        self.output = os.path.join(self.home, "exports")
        os.makedirs(self.output)
        os.makedirs(os.path.join(self.home, "documents"))
        os.symlink(os.path.abspath(sounds), os.path.join(self.home, "documents", "Sounds"))
        self.screen = Screen()
        self.process = None
        self.window = None
        self.step = "start"
        self.shots = []
        self.multi_track_picture = None

    # ---------------------------------------------------------------------------------------------------------------
    # Waiting and looking.

    def seconds(self, ordinary):
        return ordinary * self.patience

    def wait(self, condition, what, timeout=10):
        self.check_running()
        return wait_for(lambda: self.check_running() or condition(), what, self.seconds(timeout))

    def check_running(self):
        if self.process is not None and self.process.poll() is not None and self.step != "quit":
            raise AssertionError("the program ended with %s during '%s'" % (self.process.returncode, self.step))
        return False

    def frame(self):
        return self.window.frame()

    def region(self, area):
        left, top, width, height = area
        return self.frame().crop(left, top, width, height).rows

    def wait_for_change(self, area, before, what, timeout=10):
        self.wait(lambda: self.region(area) != before, what, timeout)

    def blue_in(self, area, at_least=20):
        return count(self.frame(), area, bluish) >= at_least

    def begin(self, step):
        self.step = step
        self.dismiss_notices()
        self.keep_shot()

    def keep_shot(self):
        self.shots = (self.shots + [(self.step, self.frame())])[-4:]

    def save_shots(self):
        if not self.artefacts or self.window is None:
            return
        os.makedirs(self.artefacts, exist_ok=True)
        try:
            self.shots.append(("at failure", self.frame()))
        except Exception:
            pass
        for index, (step, frame) in enumerate(self.shots):
            name = "%d-%s.png" % (index, "".join(c if c.isalnum() else "-" for c in step))
            frame.save_png(os.path.join(self.artefacts, name))
        print("Screenshots are in %s" % self.artefacts)

    # ---------------------------------------------------------------------------------------------------------------
    # The program.

    def start(self):
        self.step = "start"
        environment = dict(os.environ, DISPLAY=self.screen.display, ORVANTA_HOME=self.home)
        self.process = subprocess.Popen([self.program], cwd=self.output, env=environment)
        self.window = find_window(self.screen, TITLE, self.seconds(60))
        self.wait(lambda: count(self.frame(), (20, 40, 90, 30), bright) > 30, "the header to be drawn", 60)

    def dismiss_notices(self):
        """Closes the notice about the muted audio input, which stands over the editor when the program starts."""
        def closed():
            self.window.locate()
            return self.window.height == EDITOR_HEIGHT

        if not closed():
            self.click_until(BANNER_CLOSE, closed, "the notice over the editor to close")

    def pick_menu_item(self, item, menu):
        """Moves to the item, waits for it to light, and clicks it, again while the menu stays: a menu takes no click
        that comes too soon after it opened."""
        text = (item[0] - 30, item[1] - 6, 60, 12)
        self.wait(lambda: count(self.frame(), text, bright) > 10, menu)
        # Left of the pointer, which the screen draws in, the item's background shows when it lights.
        beside = (item[0] - 40, item[1] - 4, 30, 8)
        before = self.region(beside)
        self.window.move_to(item[0] + 5, item[1])
        self.window.move_to(*item)
        self.wait_for_change(beside, before, "the item of %s to light" % menu)
        lit = self.region(beside)
        self.click_until(item, lambda: self.region(beside) != lit, "%s to close" % menu)

    def click_until(self, point, condition, what, timeout=10):
        """Clicks again while nothing follows, as a person does when a program that has just started takes no notice
        of the first click."""
        deadline = time.monotonic() + self.seconds(timeout)
        while True:
            self.window.click(*point)
            try:
                return self.wait(condition, what, min(2, timeout))
            except TimedOut:
                if time.monotonic() > deadline:
                    raise

    def quit(self):
        self.begin("quit")
        self.window.click(*CLOSE_WINDOW)
        code = self.process.wait(timeout=self.seconds(60))
        if code != 0:
            raise AssertionError("the program ended with %d when its window was closed" % code)
        self.window = None

    def close(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.screen.close()
        shutil.rmtree(self.home, ignore_errors=True)

    # ---------------------------------------------------------------------------------------------------------------
    # The steps.

    def leave_tutorial(self):
        """A first start shows the tutorial over the editor; leave it and say it need not come again."""
        self.begin("leave the tutorial")
        self.wait(lambda: count(self.frame(), EXIT_TUTORIAL_TEXT, bright) > 30, "the tutorial of a first start", 30)
        asked = lambda: count(self.frame(), STARTUP_QUESTION, bright) > 30
        self.click_until(EXIT_TUTORIAL, asked, "the question whether to show the tutorial on startup")
        self.click_until(NOT_ON_STARTUP, lambda: not asked(), "the question to close")

    def choose_chord_set(self):
        self.begin("choose a chord set")
        self.window.click(*BROWSE_TAB)
        self.window.click(*UNCOMMON_PROGRESSIONS)
        self.wait(lambda: count(self.frame(), (580, 200, 60, 16), bright) > 10, "the sets of the category")
        self.window.click(*AMBER_SET)
        self.wait(lambda: self.blue_in((440, 90, 40, 30)), "the chords of the set in the strip")

    def add_to_main_track(self):
        self.begin("add the chords to the main track")
        for item in (SELECT_ALL_ITEM, ADD_TO_MAIN_TRACK_ITEM):
            self.window.click(*CHORD_SET_MENU)
            self.pick_menu_item(item, "the chord set's menu")
        x, y = MAIN_TRACK_FIRST_PAD
        self.wait(lambda: self.blue_in((x, y - 5, 30, 20)), "the chords on the main track")

    def open_motions(self):
        self.window.click(*MOTION_BUTTON)
        self.wait(lambda: count(self.frame(), MOTION_TITLE, bright) > 30, "the motion browser")
        self.window.click(*MOTION_ARTICULATIONS)
        self.wait(lambda: count(self.frame(), (290, 255, 40, 12), bright) > 10, "the articulations")

    def add_motion_track(self, lane, choose):
        choose()
        self.wait(lambda: count(self.frame(), MOTION_TITLE, bright) <= 30, "the motion browser to close")
        self.wait(lambda: self.blue_in(LANES[lane], 10), "the notes of the new track")

    def apply_motion(self):
        self.begin("apply an arpeggio")
        self.window.click(*ARRANGE_TAB)
        self.wait(lambda: self.blue_in(LANES[0]), "the main track on the Arrange page")
        self.open_motions()
        self.window.click(*MOTION_ARPEGGIO)
        self.wait(lambda: count(self.frame(), (600, 255, 20, 12), bright) > 5, "the arpeggios")

        self.add_motion_track(1, lambda: self.window.click(*MOTION_ARPEGGIO_UP))

    def add_bass_track(self):
        self.begin("add a bass track")
        self.open_motions()
        self.add_motion_track(2, lambda: self.window.click(*MOTION_BASS_FOLLOW))

    def note_rows(self):
        """The rows of the note grid's column that notes cover, as (top, bottom) pairs."""
        x, top, bottom = NOTE_GRID_COLUMN
        frame = self.frame()
        rows, start = [], None
        for y in range(top, bottom):
            if bluish(frame.pixel(x, y)):
                start = y if start is None else start
            elif start is not None:
                rows.append((start, y))
                start = None
        return rows

    def edit_note(self):
        self.begin("edit a note")
        self.window.click(*FIRST_CLIP)
        self.window.click(*PIANO_ROLL_TAB)
        self.wait(lambda: len(self.note_rows()) >= 3, "the notes of the first chord in the piano roll")
        rows = self.note_rows()
        middle = rows[len(rows) // 2]
        name_before = self.region(FIRST_CLIP_NAME)
        self.window.click(NOTE_GRID_COLUMN[0], (middle[0] + middle[1]) // 2)
        self.window.key("Up")
        self.wait_for_change(FIRST_CLIP_NAME, name_before, "the first chord to be named anew")

    def play(self):
        self.begin("play")
        self.window.park_pointer()
        before, idle_button = self.region(POSITION), self.region(PLAY_ICON)
        self.window.click(*PLAY_BUTTON)
        self.window.park_pointer()
        self.wait_for_change(PLAY_ICON, idle_button, "the play button to show that it plays")
        self.wait_for_change(POSITION, before, "the position to move")
        moving = self.region(POSITION)
        self.wait_for_change(POSITION, moving, "the position to move on")
        self.window.click(*PLAY_BUTTON)
        self.window.park_pointer()
        self.wait(lambda: self.region(PLAY_ICON) == idle_button, "the play button to show that it stopped")
        stopped_at = self.region(POSITION)

        def stays():
            time.sleep(BEAT_SECONDS)
            return self.region(POSITION) == stopped_at

        if not stays():
            raise AssertionError("the position moves on after the stop")

    def answer_file_dialog(self, title, typed, path):
        """Answers a file dialog that opens in a window of its own, as one asked for outside the pop-ups does."""
        window = find_window(self.screen, title, self.seconds(20))

        def dialog_open():
            return bool(self.screen.xdotool("search", "--onlyvisible", "--name", "^%s$" % title))

        self.fill_file_dialog(window, (0, 0, window.width, window.height), typed, path, dialog_open)

    def answer_file_dialog_over_popup(self, button, title, typed, path):
        """Clicks the pop-up's button and answers the file dialog that it opens inside the program's window, centred
        over it and above the pop-up, which the dialog's title bar tells from the pop-up beneath."""
        width, height = FILE_DIALOG_SIZE
        bounds = ((self.window.width - width) // 2, (self.window.height - height) // 2, width, height)
        title_bar = (bounds[0] + width // 2 - 100, bounds[1] + 4, 200, 22)
        beneath = self.region(title_bar)
        self.window.click(*button)
        self.wait(lambda: self.region(title_bar) != beneath, "the file dialog '%s'" % title, 20)
        shown = self.region(title_bar)
        self.fill_file_dialog(self.window, bounds, typed, path, lambda: self.region(title_bar) == shown)

    def fill_file_dialog(self, window, bounds, typed, path, dialog_open):
        """Types into the name field of the file dialog at `bounds` in `window`, the way a person would, and waits
        for the file at `path`."""
        left, top, width, height = bounds
        field = (left + width // 2, top + height - FILE_FIELD_FROM_BOTTOM)
        # The start of the name, left of the pointer, which the screen draws in.
        field_area = (field[0] - 230, field[1] - 8, 200, 16)

        def shown():
            area_left, area_top, area_width, area_height = field_area
            return window.frame().crop(area_left, area_top, area_width, area_height).rows

        before = shown()
        deadline = time.monotonic() + self.seconds(10)
        while True:
            # The name goes in once the field has the keyboard; a dialog that has only just opened may not give it.
            window.click(*field)
            window.key("ctrl+a")
            window.type(typed)
            try:
                self.wait(lambda: shown() != before, "the typed name in the file dialog", 1)
                break
            except TimedOut:
                if time.monotonic() > deadline:
                    raise
        window.key("Return")

        # A path that names another folder first takes the dialog there, and Return once more saves.
        try:
            self.wait(lambda: not dialog_open(), "the file dialog to close", 2)
        except TimedOut:
            window.key("Return")
            self.wait(lambda: not dialog_open(), "the file dialog to close")
        self.wait(lambda: os.path.exists(path), "the file %s" % path, 120)

    def open_export(self):
        self.window.click(*EXPORT_BUTTON)
        self.wait(lambda: count(self.frame(), EXPORT_TITLE, bright) > 30, "the export pop-up")

    def close_popup(self, title_area):
        self.window.click(*POPUP_CLOSE)
        self.wait(lambda: count(self.frame(), title_area, bright) <= 30, "the pop-up to close")

    def export_audio(self, path):
        self.begin("export audio")
        position = self.region(POSITION)
        self.open_export()
        self.answer_file_dialog_over_popup(EXPORT_AUDIO_BUTTON, "Set Save Location", path, path)
        wait_until_stable(path, self.seconds(120))
        self.wait(lambda: count(self.frame(), EXPORT_TITLE, bright) > 30, "the export pop-up after the export")
        self.close_popup(EXPORT_TITLE)
        self.wait(lambda: self.region(POSITION) == position, "the position where playing stopped, after the export")

    def export_midi(self, path):
        self.begin("export MIDI")
        self.open_export()
        self.window.click(*EXPORT_MIDI_TAB)
        self.wait(lambda: count(self.frame(), MIDI_FORMAT_TEXT, bright) > 20, "the MIDI export's options")
        self.choose_multi_track()
        self.answer_file_dialog_over_popup(EXPORT_MIDI_BUTTON, "Save MIDI location:", path, path)
        wait_until_stable(path, self.seconds(30))
        self.close_popup(EXPORT_TITLE)

    def choose_multi_track(self):
        """Sets the MIDI file format to one track for each of the program's. What the combo shows is remembered the
        first time, so that a later export sees when the format is chosen already."""
        self.window.park_pointer()
        before = self.region(MIDI_FORMAT_TEXT)
        if before == self.multi_track_picture:
            return
        self.window.click(*MIDI_FORMAT_COMBO)
        self.pick_menu_item(MULTI_TRACK_ITEM, "the choice of formats")
        self.window.park_pointer()
        if self.multi_track_picture is None:
            self.wait_for_change(MIDI_FORMAT_TEXT, before, "the format to read Multi Track")
            self.multi_track_picture = self.region(MIDI_FORMAT_TEXT)
        else:
            self.wait(lambda: self.region(MIDI_FORMAT_TEXT) == self.multi_track_picture, "Multi Track")

    def save_preset(self):
        self.begin("save a preset")
        self.window.move_to(PRESET_SAVE[0] - 55, PRESET_SAVE[1])
        save_icon = (PRESET_SAVE[0] - 8, PRESET_SAVE[1] - 8, 16, 16)
        self.wait(lambda: count(self.frame(), save_icon, lambda c: min(c) >= 90) > 5, "the preset's save button")
        self.window.click(*PRESET_SAVE)
        path = os.path.join(self.home, "data", "Presets", "User", PRESET_NAME_TYPED + ".o3p")
        self.answer_file_dialog("Choose output file location...", PRESET_NAME_TYPED, path)
        return path

    def new_session(self):
        """The standalone program brings the last session back; a new one shows that the preset brings it back too."""
        self.begin("start a new session")
        self.window.click(*ARRANGE_TAB)
        self.wait(lambda: all(self.blue_in(lane, 10) for lane in LANES), "the tracks of the last session")
        self.window.click(*MORE_MENU)
        self.pick_menu_item(NEW_SESSION_ITEM, "the menu of the header")
        self.window.click(*BROWSE_TAB)
        x, y = MAIN_TRACK_FIRST_PAD
        self.wait(lambda: not self.blue_in((x, y - 5, 30, 20)), "an empty main track")

    def load_preset(self):
        self.begin("load the preset")
        self.window.click(*PRESET_NAME)
        self.wait(lambda: count(self.frame(), (560, 198, 100, 24), bright) > 30, "the preset browser")
        self.window.click(*PRESETS_USER)
        self.wait(lambda: count(self.frame(), FIRST_PRESET_TEXT, bright) > 20, "the user's presets")
        self.window.click(*FIRST_PRESET)
        self.window.click(*ARRANGE_TAB)
        self.wait(lambda: all(self.blue_in(lane, 10) for lane in LANES), "the three tracks of the preset")


def wait_until_stable(path, timeout):
    """Waits until the file has stopped growing: the export writes it from a thread of its own."""
    sizes = []

    def stable():
        sizes.append(os.path.getsize(path) if os.path.exists(path) else -1)
        time.sleep(0.2)
        return len(sizes) >= 3 and sizes[-1] > 0 and sizes[-1] == sizes[-2] == sizes[-3]

    wait_for(stable, "%s to be written whole" % path, timeout)


# -------------------------------------------------------------------------------------------------------------------
# The checks of the files.


def chords_of(track):
    """The notes of a track grouped by their bar, as lists of keys."""
    bars = {}
    for note in track.notes:
        bars.setdefault(note.start // CHORD_LENGTH, []).append(note)
    return [sorted(bars.get(bar, []), key=lambda note: note.key) for bar in range(max(bars) + 1)] if bars else []


def is_main_track(track):
    return all(len(chord) >= 3 and len({note.start for note in chord}) == 1 for chord in chords_of(track))


def check_midi(path):
    division, tracks = read_midi_file(path)
    assert division == 960, "the file counts %d ticks a quarter" % division
    tracks = [track for track in tracks if track.notes]
    assert len(tracks) == 3, "expected the main, arpeggio and bass tracks, got %d tracks with notes" % len(tracks)

    main = [track for track in tracks if is_main_track(track)]
    assert len(main) == 1, "expected one track of whole chords"
    main = main[0]
    chords = chords_of(main)
    assert len(chords) == len(FIRST_SET_CHORDS), "the main track holds %d chords" % len(chords)

    for index, (chord, expected) in enumerate(zip(chords, FIRST_SET_CHORDS)):
        assert all(note.start == index * CHORD_LENGTH for note in chord), "chord %d starts off its bar" % index
        classes = {note.key % 12 for note in chord}
        if index == 0:
            # One key was moved up a semitone: it alone lies outside the chord, and a semitone above one of its notes.
            outside = [note.key for note in chord if note.key % 12 not in expected]
            assert len(outside) == 1, "the edited chord has %s outside D major" % outside
            assert (outside[0] - 1) % 12 in expected, "the edited key %d was not moved up from D major" % outside[0]
            assert expected <= classes, "the edited chord lost a note of D major"
        else:
            assert classes == expected, "chord %d has the pitch classes %s, not %s" % (index, classes, expected)

    others = [track for track in tracks if track is not main]
    single_notes = [track for track in others if all(len(chord) == 1 for chord in chords_of(track))]
    assert len(single_notes) == 1, "expected one track with one note to a bar: the bass"
    bass = single_notes[0]
    roots = [2, 6, 7, 7]
    for chord, bass_notes, root in zip(chords, chords_of(bass), roots):
        assert bass_notes[0].key % 12 == root, "the bass plays %d under a chord on %d" % (bass_notes[0].key, root)
        assert bass_notes[0].key < chord[0].key, "the bass lies above its chord"

    arpeggio = [track for track in others if track is not bass][0]
    for index, chord in enumerate(chords):
        keys = {note.key for note in chord}
        played = [note for note in arpeggio.notes if note.start // CHORD_LENGTH == index]
        assert len(played) >= 4, "the arpeggio plays %d notes over chord %d" % (len(played), index)
        assert len({note.start for note in played}) == len(played), "the arpeggio plays notes together"
        assert {note.key for note in played} <= keys, "the arpeggio leaves chord %d" % index
    return {track_signature(track) for track in tracks}


def track_signature(track):
    return tuple((note.key, note.start, note.end) for note in track.notes)


def check_audio(path, midi_path):
    rate, samples = sound.read_mono(path)
    assert rate == 44100, "the file has %d samples a second" % rate
    seconds_a_chord = 2.0  # a bar of 4/4 at 120 beats a minute
    assert len(samples) >= 4 * seconds_a_chord * rate * 0.99, "the file lasts %.2f s" % (len(samples) / rate)

    _, tracks = read_midi_file(midi_path)
    main = [track for track in tracks if track.notes and is_main_track(track)][0]
    for index, chord in enumerate(chords_of(main)):
        start = int((index * seconds_a_chord + 0.5) * rate)
        stretch = samples[start : start + rate]
        level = sound.rms(stretch)
        assert level > 0.01, "chord %d is silent (RMS %.4f)" % (index, level)
        energy = sound.pitch_class_energy(stretch, rate)
        classes = {note.key % 12 for note in chord}
        share = sum(energy[c] for c in classes) / sum(energy)
        strongest = max(range(12), key=lambda c: energy[c])
        assert share > 0.85, "only %.0f%% of chord %d's sound lies on its notes %s" % (100 * share, index, classes)
        assert strongest in classes, "chord %d sounds loudest on pitch class %d" % (index, strongest)
        if index == 0:
            moved = [note.key % 12 for note in chord if note.key % 12 not in FIRST_SET_CHORDS[0]][0]
            assert energy[moved] / sum(energy) > 0.02, "the edited note does not sound"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--sounds", required=True)
    parser.add_argument("--artefacts", default="")
    parser.add_argument("--patience", type=float, default=1.0, help="stretches every wait, for slow builds")
    arguments = parser.parse_args()
    if not os.path.isdir(arguments.sounds):
        print("No sounds in %s: the build's sounds target makes them" % arguments.sounds)
        return 1

    journey = Journey(arguments.program, arguments.sounds, arguments.artefacts, arguments.patience)
    try:
        wav = os.path.join(journey.output, "evening.wav")
        midi = os.path.join(journey.output, "evening.mid")
        reloaded_midi = os.path.join(journey.output, "evening again.mid")

        journey.start()
        journey.leave_tutorial()
        journey.choose_chord_set()
        journey.add_to_main_track()
        journey.apply_motion()
        journey.add_bass_track()
        journey.edit_note()
        journey.play()
        journey.export_audio(wav)
        journey.export_midi(midi)
        preset = journey.save_preset()
        journey.quit()

        journey.start()
        journey.new_session()
        journey.load_preset()
        journey.export_midi(reloaded_midi)
        journey.quit()

        tracks = check_midi(midi)
        check_audio(wav, midi)
        assert os.path.getsize(preset) > 0, "the preset is empty"
        assert check_midi(reloaded_midi) == tracks, "the loaded preset exports other notes than were saved"
    except (AssertionError, TimedOut) as failure:
        print("FAILED at '%s': %s" % (journey.step, failure))
        journey.save_shots()
        return 1
    finally:
        journey.close()
    print("The journey passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
