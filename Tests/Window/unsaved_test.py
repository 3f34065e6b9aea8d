#!/usr/bin/env python3
"""The real desktop game on a data folder that refuses its writes, in a virtual X display.

The data folder is a small disk of its own, in mounts private to the test. A guest starts, the disk is filled, and a
practice match is lost: the game shows the banner that progress is not saved over the defeat and at home, while the
saved profile keeps the old coins and losses. Once room is freed, and with nothing else done, the profile gets what
the player was shown. The folder is then mounted read-only and another match is lost: the same banner shows, and
closing the window asks whether to quit without saving instead of quitting. Writable again, the game saves the match
and ends by itself, as nothing is left to lose. Usage: unsaved_test.py PATH-TO-tavrin-arena
"""

import ctypes
import errno
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leaves no compiled copy of the other window tests in the source tree
from journey_test import (GOLD_TEXT, HOME_BUTTON, PAID_FOR_A_LOSS, PATIENCE, Session, coins_at_home, count_in,
                          resign_a_practice_match, stored)
from window_test import GUEST_BUTTON, WHITE, WINDOW, Failure, Stage, at_reference, run_test, save_png

# Set in the copy of the test that runs in mounts of its own.
PRIVATE_MOUNTS = "TAVRIN_PRIVATE_MOUNTS"
DISK_SIZE = "256k"

# The banner's strip, and the question's gold title and red QUIT button, in reference pixels.
BANNER = (60, 215, 1020, 325)
QUESTION_TITLE = (140, 690, 940, 750)
QUIT_BUTTON = (400, 1230)  # beside its white letters
UNSAVED_RED = (139, 33, 31)
SAVED_GREEN = (41, 115, 61)

shots = os.environ.get("TAVRIN_SCREENSHOTS")


def banner(frame, colour):
    return count_in(frame, BANNER, colour) > 2000


def shows_unsaved(frame):
    return banner(frame, UNSAVED_RED)


def shows_question(frame):
    red = frame.rgb(*at_reference(QUIT_BUTTON))
    return count_in(frame, QUESTION_TITLE, GOLD_TEXT) > 100 and red[0] > 150 and red[0] > red[1] + 80


def picture(frame, name):
    """Saves the frame as a PNG in the screenshots folder, when one is named."""
    if shots:
        save_png(frame, os.path.join(shots, f"unsaved-window-{name}.png"))


def mount(*arguments):
    subprocess.run(["mount", *arguments], check=True, capture_output=True, timeout=30)


def fill(disk):
    """Writes a file until the disk has no room left, and returns its path."""
    path = os.path.join(disk, "filler")
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT, 0o600)
    try:
        while True:
            os.write(descriptor, b"\0" * 4096)
    except OSError as failure:
        if failure.errno != errno.ENOSPC:
            raise
    finally:
        os.close(descriptor)
    return path


def close_window(display, window):
    """What a window manager sends when the player closes the window: the game may answer it as it likes."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    connection = xlib.XOpenDisplay(display.name.encode())
    if not connection:
        raise Failure(f"cannot open the display {display.name}")
    try:
        event = Event()
        event.client.type = 33  # ClientMessage
        event.client.window = int(window)
        event.client.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        if not xlib.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event)):
            raise Failure("the close request could not be sent")
        xlib.XFlush(connection)
    finally:
        xlib.XCloseDisplay(connection)


def saved_within(data, coins, losses, timeout=PATIENCE):
    """Waits until the saved profile holds these coins and losses."""
    deadline = time.monotonic() + timeout
    while (stored(data, "coins"), stored(data, "losses")) != (coins, losses):
        if time.monotonic() > deadline:
            raise Failure(f"the saved profile kept {stored(data, 'coins')} coins and {stored(data, 'losses')} losses, "
                          f"not the {coins} and {losses} shown")
        time.sleep(0.2)


def keeps(data, coins, losses):
    if (stored(data, "coins"), stored(data, "losses")) != (coins, losses):
        raise Failure(f"a refused save still changed the profile to {stored(data, 'coins')} coins and "
                      f"{stored(data, 'losses')} losses, from {coins} and {losses}")


def lose_unsaved(session, data, coins, losses, what):
    """Loses a match while the folder refuses writes, and sees the banner over the defeat and at home."""
    game = session.game
    resign_a_practice_match(session)
    picture(game.wait_for(f"the banner over the defeat on {what}", shows_unsaved, PATIENCE), f"{what}-defeat")
    keeps(data, coins, losses)
    game.click(HOME_BUTTON)
    home, shown = coins_at_home(game, f"the home screen after the match on {what}")
    if not shows_unsaved(home):
        raise Failure(f"the home screen on {what} did not show that progress is not saved")
    picture(home, f"{what}-home")
    keeps(data, coins, losses)
    return shown


def play(session, stage, data):
    game = session.game
    game.wait_for("the login screen", lambda f: f.count(WHITE, 0, WINDOW[1] // 3) > 300, PATIENCE)
    game.click(GUEST_BUTTON)
    _, coins_before = coins_at_home(game, "the home screen")
    coins, losses = stored(data, "coins"), stored(data, "losses")

    filler = fill(data)
    coins_after = lose_unsaved(session, data, coins, losses, "a-full-disk")
    if coins_after == coins_before:
        raise Failure("the coins shown at home did not change after the match paid")
    # Room again, and nothing else done: the newest profile is written, and the banner says so before it goes.
    os.remove(filler)
    saved_within(data, coins + PAID_FOR_A_LOSS, losses + 1)
    picture(game.wait_for("the banner that progress is saved", lambda f: banner(f, SAVED_GREEN), PATIENCE), "saved")
    game.wait_for("home without the banner", lambda f: not banner(f, SAVED_GREEN) and not shows_unsaved(f), PATIENCE)
    coins, losses = coins + PAID_FOR_A_LOSS, losses + 1

    # Read-only: a mount of the same folder over it, which takes nothing from the game's lock.
    mount("--bind", data, data)
    mount("-o", "remount,bind,ro", data)
    lose_unsaved(session, data, coins, losses, "a-read-only-folder")
    close_window(stage.display, game.window)
    picture(game.wait_for("the question before quitting", shows_question, PATIENCE), "quit-question")
    if game.process.poll() is not None:
        raise Failure("closing the window with progress unsaved quit at once")
    unmounted = subprocess.run(["umount", data], capture_output=True, timeout=30)
    if unmounted.returncode != 0:
        raise Failure(f"the read-only mount could not be taken away: {unmounted.stderr!r}")
    # Nothing is left to lose once the match is written, so the game ends as it was asked to.
    code = game.process.wait(timeout=PATIENCE)
    if code != 0:
        raise Failure(f"the game ended with exit code {code} once its progress was saved")
    saved_within(data, coins + PAID_FOR_A_LOSS, losses + 1, timeout=0)


def check(program):
    with Stage("tavrin-unsaved-") as stage:
        data = stage.path("data")
        os.mkdir(data, 0o700)
        mount("-t", "tmpfs", "-o", f"size={DISK_SIZE},mode=0700", "tmpfs", data)
        try:
            with Session(stage.display, program, data, stage.log_path) as session:
                try:
                    play(session, stage, data)
                except Failure:
                    if session.game.process.poll() is None:
                        picture(session.game.frame(), "at-the-failure")
                    raise
        finally:
            while subprocess.run(["umount", data], capture_output=True).returncode == 0:
                pass
        print("a full disk and a read-only folder were shown, asked about before quitting, and written once "
              "they took writes again")


def main():
    # The disk and the mounts are the test's alone, and go with it, whatever becomes of it.
    if os.environ.get(PRIVATE_MOUNTS) != "1":
        private = ["unshare", "--mount", "--propagation", "private"]
        if os.geteuid() != 0:
            private.append("--map-root-user")
        os.execvpe(private[0], private + [sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                   dict(os.environ, **{PRIVATE_MOUNTS: "1"}))
    run_test(check, __doc__, "unsaved progress test",
             (Failure, subprocess.SubprocessError, OSError, ValueError, KeyError))


if __name__ == "__main__":
    main()
