"""A virtual screen of its own with one program on it, driven by real X events the way a person would."""

import os
import random
import shutil
import subprocess
import tempfile
import time

from framebuffer import read_frame

SCREEN_SIZE = (1600, 1000)
POLL_SECONDS = 0.05

# Far above the numbers that people and xvfb-run take.
DISPLAY_NUMBERS = (300, 900)


class TimedOut(AssertionError):
    pass


def wait_for(condition, what, timeout):
    """Polls `condition` until it gives something true, which it returns; fails naming `what` after `timeout` s."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimedOut("waited %.0f s for %s" % (timeout, what))
        time.sleep(POLL_SECONDS)


class Screen:
    """An Xvfb server that picks a free display itself, so that tests running side by side never meet."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="journey-screen-")
        candidates = random.sample(range(*DISPLAY_NUMBERS), 20)
        for number in candidates:
            if self.start(number):
                break
        else:
            raise RuntimeError("Xvfb found no free display")
        self.display = ":%d" % number
        self.frame_file = os.path.join(self.folder, "Xvfb_screen0")

    def start(self, number):
        """Starts a server on display `number`, and says whether it runs: another may hold that number."""
        read_end, write_end = os.pipe()
        width, height = SCREEN_SIZE
        self.server = subprocess.Popen(
            ["Xvfb", ":%d" % number, "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-fbdir", self.folder, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            started = announced.readline().strip() == str(number)
        if not started:
            self.server.wait()
        return started

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)

    def frame(self):
        return read_frame(self.frame_file)

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *map(str, arguments)], env=dict(os.environ, DISPLAY=self.display),
                                capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else None


class Window:
    """The program's main window, found by its title; positions are relative to its top left corner."""

    def __init__(self, screen, window_id):
        self.screen = screen
        self.id = window_id
        self.left, self.top, self.width, self.height = 0, 0, 0, 0
        self.locate()

    def locate(self):
        shape = {}
        for line in (self.screen.xdotool("getwindowgeometry", "--shell", self.id) or "").splitlines():
            key, _, value = line.partition("=")
            shape[key] = int(value)
        self.left, self.top = shape["X"], shape["Y"]
        self.width, self.height = shape["WIDTH"], shape["HEIGHT"]

    def frame(self):
        return self.screen.frame().crop(self.left, self.top, self.width, self.height)

    def pixel(self, x, y):
        return self.screen.frame().pixel(self.left + x, self.top + y)

    def move_to(self, x, y):
        self.screen.xdotool("mousemove", self.left + x, self.top + y)

    def click(self, x, y, button=1):
        self.move_to(x, y)
        self.screen.xdotool("click", button)

    def double_click(self, x, y):
        self.move_to(x, y)
        self.screen.xdotool("click", "--repeat", 2, "--delay", 80, 1)

    def key(self, *names):
        self.screen.xdotool("key", "--delay", 40, *names)

    def type(self, text):
        self.screen.xdotool("type", "--delay", 30, text)

    def park_pointer(self):
        """Moves the pointer off the window, so that no hover colours what a check reads."""
        self.screen.xdotool("mousemove", self.screen_size()[0] - 1, self.screen_size()[1] - 1)

    @staticmethod
    def screen_size():
        return SCREEN_SIZE


def find_window(screen, title, timeout):
    def search():
        found = (screen.xdotool("search", "--onlyvisible", "--name", "^%s$" % title) or "").split()
        return found[0] if found else None

    return Window(screen, wait_for(search, "the window '%s'" % title, timeout))
