#!/usr/bin/env python3
"""A new player's first minutes in the real desktop game, and the next start, in a virtual X display.

It starts the game in a fresh data folder, plays as a guest, sees the daily bonus, starts a practice match and
resigns it, sees the defeat and its rewards, goes home, where the coins shown have grown, and quits. Started again
on the same data folder, the game opens at home with no second bonus and the same coins, on screen and in the
saved profile. Usage: journey_test.py PATH-TO-tavrin-arena
"""

import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leaves no compiled copy of the other window test in the source tree
from window_test import GAME_DAY, WHITE, WINDOW, Failure, Game, Stage, at_reference, run_test

# Buttons, in pixels of the 1080 x 1920 reference screen from its top-left corner.
GUEST_BUTTON = (540, 1444)
PRACTICE_BUTTON = (540, 1142)
SETTINGS_BUTTON = (1018, 52)
SOUND_BUTTON = (360, 810)
RESIGN_BUTTON = (360, 960)
HOME_BUTTON = (720, 1185)

# Areas, as (left, top, right, bottom) in reference pixels.
COINS = (840, 44, 1036, 112)
DAILY_BONUS = (200, 680, 880, 744)
RESULT = (140, 710, 940, 870)

GOLD_TEXT = (249, 198, 56)
DEFEAT_RED = (255, 102, 89)

# Software drawing on a busy machine can take seconds a frame; every wait is for a condition, with room to spare.
PATIENCE = 60
PAID_FOR_A_LOSS = 40


def area(box):
    left, top = at_reference(box[:2])
    right, bottom = at_reference(box[2:])
    return left, top, right, bottom


def count_in(frame, box, colour):
    left, top, right, bottom = area(box)
    return sum(1 for y in range(top, bottom) for x in range(left, right) if frame.is_near(x, y, colour))


def white_pixels(frame, box):
    """Where the white letters of a text lie: the same text in the same place gives the same set."""
    left, top, right, bottom = area(box)
    return frozenset((x, y) for y in range(top, bottom) for x in range(left, right) if frame.is_near(x, y, WHITE))


def is_reddish(colour):
    return colour[0] > 130 and colour[0] > colour[1] + 70 and colour[0] > colour[2] + 70


def is_bright_blue(colour):
    return colour[2] > 150 and colour[2] > colour[0] + 60


def shows_settings(frame):
    """The red RESIGN button under the blue sound button: a red tile of the board lacks the blue above it."""
    resign, sound = frame.rgb(*at_reference(RESIGN_BUTTON)), frame.rgb(*at_reference(SOUND_BUTTON))
    return is_reddish(resign) and is_bright_blue(sound)


def is_home(frame):
    x, y = at_reference(PRACTICE_BUTTON)
    green = frame.rgb(x, y)
    return green[1] > 130 and green[1] > green[0] + 50


class Session:
    """One run of the game on a data folder, with its log."""

    def __init__(self, display, program, data, log_path):
        self.log_path = log_path
        self.log = open(log_path, "w")
        self.game = Game(display, program, data, self.log)

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.game.close()
        self.log.close()

    def times_logged(self, line):
        with open(self.log_path) as log:
            return sum(1 for entry in log if entry.strip() == line)

    def logged(self, line, timeout=PATIENCE, times=1):
        """Waits until the game has logged the line so many times in all."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.times_logged(line) >= times:
                return
            self.game.frame()
            time.sleep(0.2)
        raise Failure(f"the game did not log {line!r} {times} times within {timeout} s")

    def quit(self):
        """Asks the game to end as closing its window does, and waits for it."""
        self.game.process.terminate()
        code = self.game.process.wait(timeout=PATIENCE)
        if code != 0:
            raise Failure(f"the game ended with exit code {code} when asked to quit")


def coins_at_home(game, what):
    """The coin amount's letters once the home screen shows and they stay the same for half a second."""
    home = game.wait_for(what, is_home, PATIENCE)
    deadline = time.monotonic() + PATIENCE
    while True:
        time.sleep(0.5)
        later = game.frame()
        if is_home(later) and white_pixels(later, COINS) == white_pixels(home, COINS):
            return later, white_pixels(later, COINS)
        if time.monotonic() > deadline:
            raise Failure(f"the coins at home did not settle within {PATIENCE} s")
        home = later


def stored(data, field):
    with open(os.path.join(data, "profile.json")) as profile:
        return json.load(profile)[field]


def resign_a_practice_match(session):
    """From the home screen to the defeat of a practice match, through the settings' RESIGN."""
    game = session.game
    started = session.times_logged("Game started!")
    game.click(PRACTICE_BUTTON)
    session.logged("Game started!", times=started + 1)
    game.click(SETTINGS_BUTTON)
    game.wait_for("the settings", shows_settings, PATIENCE)
    game.click(RESIGN_BUTTON)
    game.wait_for("the defeat", lambda f: count_in(f, RESULT, DEFEAT_RED) > 200, PATIENCE)


def first_session(session, data):
    game = session.game
    game.wait_for("the login screen", lambda f: f.count(WHITE, 0, WINDOW[1] // 3) > 300, PATIENCE)
    game.click(GUEST_BUTTON)
    home, coins_at_start = coins_at_home(game, "the home screen")
    if count_in(home, DAILY_BONUS, GOLD_TEXT) < 40:
        raise Failure("a guest's first start showed no daily bonus")
    coins = stored(data, "coins")
    if stored(data, "lastLoginDay") != GAME_DAY[:10].replace("-", ""):
        raise Failure(f"the bonus was paid on {stored(data, 'lastLoginDay')}, not on the test's own day {GAME_DAY}")

    resign_a_practice_match(session)
    if stored(data, "coins") != coins + PAID_FOR_A_LOSS or stored(data, "losses") != 1:
        raise Failure(f"the lost match left {stored(data, 'coins')} coins and {stored(data, 'losses')} losses "
                      f"saved, after {coins} coins")

    game.click(HOME_BUTTON)
    _, coins_after_match = coins_at_home(game, "the home screen after the match")
    if coins_after_match == coins_at_start:
        raise Failure("the coins shown at home did not change after the match paid")
    session.quit()
    return coins_after_match, coins + PAID_FOR_A_LOSS


def second_session(session, data, coins_shown, coins):
    home, coins_at_start = coins_at_home(session.game, "the home screen, with no login")
    if coins_at_start != coins_shown:
        raise Failure("the coins shown at home differ from those shown before quitting")
    if count_in(home, DAILY_BONUS, GOLD_TEXT) > 0:
        raise Failure("a second start on the same day showed the daily bonus again")
    if stored(data, "coins") != coins:
        raise Failure(f"the saved profile holds {stored(data, 'coins')} coins, not {coins}")
    session.quit()


def check(program):
    with Stage("tavrin-journey-") as stage:
        data = stage.path("data")
        stage.log_path = stage.path("first.log")
        with Session(stage.display, program, data, stage.log_path) as session:
            coins_shown, coins = first_session(session, data)
        stage.log_path = stage.path("second.log")
        with Session(stage.display, program, data, stage.log_path) as session:
            second_session(session, data, coins_shown, coins)
        print("the guest's bonus and match rewards were shown, kept and shown again on the next start")


def main():
    run_test(check, __doc__, "journey test", (Failure, subprocess.SubprocessError, OSError, ValueError, KeyError))


if __name__ == "__main__":
    main()
