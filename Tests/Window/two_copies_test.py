#!/usr/bin/env python3
"""Two copies of the real desktop game on one data folder, in one virtual X display.

The first copy plays as a guest. The second, started beside it, says that the game is open elsewhere and saves
nothing. Three matches are then lost in turn, in the first copy, the second and the first again, each copy playing
here first when it is asked to: it then shows the coins that the other copy earned, and the other says that the game
is open elsewhere. The saved profile holds all three matches. Usage: two_copies_test.py PATH-TO-tavrin-arena
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # leaves no compiled copy of the other window tests in the source tree
from journey_test import (GOLD_TEXT, HOME_BUTTON, PATIENCE, Session, coins_at_home, count_in, is_home,
                          resign_a_practice_match, stored)
from window_test import GUEST_BUTTON, WHITE, WINDOW, Failure, Game, Stage, run_test

PLAY_HERE_BUTTON = (540, 1080)
# The notice's gold title, in reference pixels (left, top, right, bottom).
NOTICE_TITLE = (140, 690, 940, 750)

SHOWS_NOTICE = "Another copy of the game holds the profile, or may: this one saves nothing"
PLAYS_HERE = "Playing here: the profile is read again"


def shows_notice(frame):
    return count_in(frame, NOTICE_TITLE, GOLD_TEXT) > 100


class Copy(Session):
    """One running copy, told apart from the other by its window and its log."""

    def __init__(self, stage, program, data, name, beside=None):
        self.log_path = stage.path(f"{name}.log")
        self.log = open(self.log_path, "w")
        self.game = Game(stage.display, program, data, self.log, beside.game if beside else None)
        stage.log_path = self.log_path
        # Side by side, so that neither covers the other's clicks or pixels.
        left = WINDOW[0] + 40 if beside else 0
        stage.display.run("xdotool", "windowmove", "--sync", self.game.window, str(left), "0")


def is_covered(copy):
    return copy.times_logged(SHOWS_NOTICE) > copy.times_logged(PLAYS_HERE)


def lose_a_match(copy, data):
    losses = stored(data, "losses")
    resign_a_practice_match(copy)
    if stored(data, "losses") != losses + 1:
        raise Failure(f"a lost match left {stored(data, 'losses')} losses saved, after {losses}")
    copy.game.click(HOME_BUTTON)
    return coins_at_home(copy.game, "the home screen after the match")[1]


def play_here(copy, other):
    """Plays in `copy` once `other` has let go, and returns the coins that its home screen shows."""
    let_go, took_over = other.times_logged(SHOWS_NOTICE), copy.times_logged(PLAYS_HERE)
    copy.game.wait_for("the notice's PLAY HERE", shows_notice, PATIENCE)
    copy.game.click(PLAY_HERE_BUTTON)
    other.logged(SHOWS_NOTICE, times=let_go + 1)
    copy.logged(PLAYS_HERE, times=took_over + 1)
    other.game.wait_for("the notice in the copy that let go", shows_notice, PATIENCE)
    return coins_at_home(copy.game, "the home screen of the copy that plays here")[1]


def check(program):
    with Stage("tavrin-two-copies-") as stage:
        data = stage.path("data")
        with Copy(stage, program, data, "first") as first:
            first.game.wait_for("the login screen", lambda f: f.count(WHITE, 0, WINDOW[1] // 3) > 300, PATIENCE)
            first.game.click(GUEST_BUTTON)
            coins_at_home(first.game, "the first copy's home screen")
            saved = open(os.path.join(data, "profile.json")).read()

            with Copy(stage, program, data, "second", beside=first) as second:
                second.game.wait_for("the second copy's first screen", lambda f: shows_notice(f) or is_home(f),
                                     PATIENCE)
                second_wrote = open(os.path.join(data, "profile.json")).read() != saved
                said_elsewhere = is_covered(second)

                # A match in each copy in turn, each playing here first where it is asked to.
                coins = None
                for copy, other in ((first, second), (second, first), (first, second)):
                    if is_covered(copy) and play_here(copy, other) != coins:
                        raise Failure("the copy that plays here does not show the coins that the other one earned")
                    coins = lose_a_match(copy, data)
                second.quit()
            first.quit()
        if stored(data, "losses") != 3:
            raise Failure(f"the saved profile holds {stored(data, 'losses')} of the three matches")
        if not said_elsewhere or second_wrote:
            raise Failure("the second copy did not say that the game is open elsewhere, or wrote the profile")
        print("two copies took turns with one profile, and all three of their matches were kept")


def main():
    run_test(check, __doc__, "two copies test", (Failure, subprocess.SubprocessError, OSError, ValueError, KeyError))


if __name__ == "__main__":
    main()
