#!/usr/bin/env python3
"""Plays the first seconds of the real desktop game in a virtual X display and reads its pixels.

It starts the game in a fresh data folder, presses PLAY AS GUEST and PRACTICE with the mouse, checks that the
board shows both home zones and the walls of a map, then zooms with the wheel and pans with a drag and checks that
the view moved. Usage: window_test.py PATH-TO-tavrin-arena
"""

import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

WINDOW = (540, 960)
REFERENCE = (1080, 1920)

# Buttons, in pixels of the 1080 x 1920 reference screen from its top-left corner.
GUEST_BUTTON = (540, 1444)
PRACTICE_BUTTON = (540, 1142)

# The board's colours as drawn: the team colours of the tiles through the tile picture.
BLUE_TILE = (61, 86, 142)
RED_TILE = (148, 74, 69)
WALL_TILE = (140, 145, 160)
WHITE = (245, 245, 245)

# Four steps of the wheel take Red's home rows out of a view centred on the board, and ten reach the closest zoom.
NOTCHES = 12
NOTCH_GAP = 0.25
# Even four steps of zoom leave room for the view to move this far, in pixels, towards the top of the board.
MIN_PAN = 100
TOLERANCE = 14


# The games in a test start at noon on a weekday of the local calendar and their clocks run on from there, so that a
# test sees one day whatever the date and the hour at which it runs.
GAME_DAY = "2027-03-10 12:00:00"


class Failure(Exception):
    pass


def on_game_day(env):
    """`env` with libfaketime moving the wall clock to GAME_DAY. Only the game is given it: the test's own waits, and
    the tools that it drives the display with, keep the real clock, and the game's steady clock stays real too."""
    libraries = glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1") + glob.glob("/usr/lib/faketime/libfaketimeMT.so.1")
    if not libraries:
        raise Failure("libfaketime is not installed: Tools/Setup/install.sh test installs it")
    offset = round(time.mktime(time.strptime(GAME_DAY, "%Y-%m-%d %H:%M:%S")) - time.time())
    return dict(env, LD_PRELOAD=libraries[0], FAKETIME=f"{offset:+d}", FAKETIME_DONT_FAKE_MONOTONIC="1",
                FAKETIME_DISABLE_SHM="1", NO_FAKE_STAT="1")


def save_png(frame, file_path):
    """Writes the frame to `file_path` as a PNG picture."""
    rows = b"".join(b"\0" + bytes(value for x in range(frame.width) for value in frame.rgb(x, y))
                    for y in range(frame.height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", frame.width, frame.height, 8, 2, 0, 0, 0)
    with open(file_path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                   chunk(b"IEND", b""))


def at_reference(point):
    return (point[0] * WINDOW[0] // REFERENCE[0], point[1] * WINDOW[1] // REFERENCE[1])


class Display:
    """A private X server, and the tools that work it."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)
        # One offset for every game of the test, so that a second start goes on from the first.
        self.game_env = on_game_day(self.env)

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)

    def run(self, *command):
        return subprocess.run(command, env=self.env, check=True, capture_output=True, timeout=30).stdout

    def find_window(self, title, timeout, other_than=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            found = [window for window in found if window != other_than]
            if found:
                return found[0]
            time.sleep(0.2)
        raise Failure(f"no window named {title!r} appeared within {timeout} s")


class Frame:
    """One picture of a window, read from the X server's dump format."""

    def __init__(self, dump):
        fields = struct.unpack(">25I", dump[:100])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, self.stride, colours = fields[7], fields[11], fields[12], fields[19]
        if bits_per_pixel != 32 or byte_order != 0:
            raise Failure(f"unexpected pixel format: {bits_per_pixel} bits, byte order {byte_order}")
        self.pixels = dump[header_size + colours * 12:]

    def rgb(self, x, y):
        offset = y * self.stride + x * 4
        blue, green, red = self.pixels[offset:offset + 3]
        return red, green, blue

    def matches(self, colour, top=0, bottom=None):
        """The x of every other pixel, on every other row, that is drawn in about this colour."""
        bottom = self.height if bottom is None else bottom
        for y in range(top, bottom, 2):
            for x in range(0, self.width, 2):
                if self.is_near(x, y, colour):
                    yield x

    def count(self, colour, top=0, bottom=None):
        return sum(1 for _ in self.matches(colour, top, bottom))

    def is_near(self, x, y, colour):
        return all(abs(a - b) <= TOLERANCE for a, b in zip(self.rgb(x, y), colour))

    def row_profile(self, colour):
        """How many pixels of about this colour every other row holds, sampling every other column."""
        return [sum(1 for x in range(0, self.width, 2) if self.is_near(x, y, colour))
                for y in range(0, self.height, 2)]

    def tallest_run(self, colour):
        """The longest unbroken upright run of pixels of about this colour, in pixels: with walls, the height of
        the tallest wall on screen, which grows as the view zooms in."""
        best = 0
        for x in range(0, self.width, 4):
            run = 0
            for y in range(self.height):
                run = run + 1 if self.is_near(x, y, colour) else 0
                best = max(best, run)
        return best


def best_shift(before, after, limit):
    """The shift, in profile entries, that best lays the second profile over the first."""
    def overlap(shift):
        return sum(min(before[i], after[i + shift]) for i in range(max(0, -shift), min(len(before), len(after) - shift)))
    return max(range(-limit, limit + 1), key=overlap)


class Stage:
    """A private display and a scratch folder for one test, both gone at its end. When the test fails, the end of the
    game's log that `log_path` names goes to standard error."""

    def __init__(self, prefix):
        self.display = Display()
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self.log_path = self.path("game.log")

    def path(self, name):
        return os.path.join(self.folder, name)

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        try:
            if isinstance(error, Failure) and os.path.exists(self.log_path):
                with open(self.log_path) as log:
                    sys.stderr.write("The game's log:\n" + log.read()[-4000:])
        finally:
            self.display.close()
            shutil.rmtree(self.folder, ignore_errors=True)


class Game:
    def __init__(self, display, program, data_dir, log, beside=None, options=()):
        """`beside` is another game already open in the display, whose window this one's is told apart from.
        `options` go on the game's command line."""
        self.display = display
        self.process = subprocess.Popen(
            [program, "--data-dir", data_dir, "--window", f"{WINDOW[0]}x{WINDOW[1]}", "--seed", "11", *options],
            env=display.game_env, stdout=log, stderr=log)
        self.window = display.find_window("^Tavrin Arena$", 30, beside.window if beside else None)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)

    def wheel_up(self, point, notches):
        x, y = point
        self.display.run("xdotool", "mousemove", "--window", self.window, str(x), str(y))
        for _ in range(notches):
            self.display.run("xdotool", "click", "4")
            time.sleep(NOTCH_GAP)

    def frame(self):
        if self.process.poll() is not None:
            raise Failure(f"the game stopped with exit code {self.process.returncode}")
        return Frame(self.display.run("xwd", "-silent", "-id", self.window))

    def click(self, point):
        x, y = at_reference(point)
        self.display.run("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def drag(self, start, end, steps=20):
        run = self.display.run
        run("xdotool", "mousemove", "--window", self.window, str(start[0]), str(start[1]))
        time.sleep(0.2)
        run("xdotool", "mousedown", "1")
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            time.sleep(0.08)
            run("xdotool", "mousemove", "--window", self.window, str(x), str(y))
        time.sleep(0.3)
        run("xdotool", "mouseup", "1")

    def steady(self, measure, timeout=15):
        """The first of two pictures, half a second apart, that measure the same: the view has come to rest."""
        deadline = time.monotonic() + timeout
        frame = self.frame()
        while time.monotonic() < deadline:
            time.sleep(0.5)
            later = self.frame()
            if measure(later) == measure(frame):
                return later
            frame = later
        raise Failure(f"the view did not come to rest within {timeout} s")

    def wait_for(self, what, condition, timeout=15):
        deadline = time.monotonic() + timeout
        while True:
            frame = self.frame()
            if condition(frame):
                return frame
            if time.monotonic() > deadline:
                raise Failure(f"{what} did not show within {timeout} s")
            time.sleep(0.2)


def check(program):
    with Stage("tavrin-window-") as stage:
        with open(stage.log_path, "w") as log:
            game = Game(stage.display, program, stage.path("data"), log)
            try:
                play(game)
            finally:
                game.close()
        print("the window showed the board, zoomed and panned")


def play(game):
    # The logo's white letters stand in the top third of the login screen.
    game.wait_for("the login screen's logo", lambda f: f.count(WHITE, 0, WINDOW[1] // 3) > 300)
    game.click(GUEST_BUTTON)
    practice = at_reference(PRACTICE_BUTTON)
    game.wait_for("the home screen's green PRACTICE button",
                  lambda f: f.rgb(*practice)[1] > 130 and f.rgb(*practice)[1] > f.rgb(*practice)[0] + 50)
    game.click(PRACTICE_BUTTON)

    half = WINDOW[1] // 2
    board = game.wait_for("the board with both home zones and walls",
                          lambda f: f.count(RED_TILE, 0, half) > 1000 and f.count(BLUE_TILE, half) > 300
                          and f.count(WALL_TILE) > 100)
    wall_height = board.tallest_run(WALL_TILE)

    # Zoomed in on the middle of the board, the walls grow. Walls never change colour and stand still, so they
    # show the view alone while the battle goes on.
    # The camera takes one step a frame, so each notch waits for the view to answer it, however slowly it is drawn.
    centre = (WINDOW[0] // 2, WINDOW[1] * 45 // 100)
    closer = lambda f: f.tallest_run(WALL_TILE) > wall_height * 3 // 2
    for _ in range(NOTCHES):
        before = game.frame().tallest_run(WALL_TILE)
        game.wheel_up(centre, 1)
        if closer(game.wait_for("a step of zoom", lambda f: closer(f) or f.tallest_run(WALL_TILE) > before, 30)):
            break
    else:
        raise Failure(f"{NOTCHES} notches of the wheel did not bring the walls half as tall again")
    zoomed = game.steady(lambda f: f.tallest_run(WALL_TILE))

    # Dragged down, the board follows the pointer until its top edge comes into view.
    drag = WINDOW[1] * 4 // 10
    game.drag(centre, (centre[0], centre[1] + drag))
    dragged = game.steady(lambda f: best_shift(zoomed.row_profile(WALL_TILE), f.row_profile(WALL_TILE), drag))
    moved = 2 * best_shift(zoomed.row_profile(WALL_TILE), dragged.row_profile(WALL_TILE), drag)
    if not MIN_PAN <= moved <= drag + 10:
        raise Failure(f"a drag of {drag} px down moved the walls by {moved} px")


def run_test(check, usage, name, failures=(Failure, subprocess.SubprocessError)):
    """The command line of a window test: `check(program)` on the game that it names, a failure in one line."""
    if len(sys.argv) != 2:
        sys.exit(usage)
    program = sys.argv[1]
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is not built: the {name} drives the optimised game (make build)")
    try:
        check(program)
    except failures as failure:
        sys.exit(f"FAILED: {failure}")


def main():
    run_test(check, __doc__, "window test")


if __name__ == "__main__":
    main()
