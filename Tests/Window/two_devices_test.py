#!/usr/bin/env python3
"""Two copies of the real desktop game on two data folders, two devices of one player, signed in to one account on the
real server, in one virtual X display.

Both sign in through the login screen. Matches are then lost in turn, A, A, B, A, B, B, with both windows open; B is
started again after A has saved. A device whose window comes back to the front asks the server whether the other has
saved, and its home screen shows the coins that the other's showed; each device's saved profile is the cloud's, which
ends with every match. Last, both start a match from one copy and lose it: the second to finish says PLAYED ON ANOTHER
DEVICE, and holds the cloud's copy. When TAVRIN_SCREENSHOTS names a folder, the notice is pictured there.
Usage: two_devices_test.py PATH-TO-tavrin-arena PATH-TO-tavrin-server
"""

import json
import os
import re
import sqlite3
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leaves no compiled copy of the other window tests in the source tree
from journey_test import (GOLD_TEXT, HOME_BUTTON, PATIENCE, PRACTICE_BUTTON, RESIGN_BUTTON, SETTINGS_BUTTON, Session,
                          coins_at_home, count_in, resign_a_practice_match, shows_settings)
from window_test import WHITE, WINDOW, Failure, Game, Stage, at_reference, save_png

EMAIL = "roamer@arena.test"
PASSWORD = "secret-pass"

# The login screen's boxes and button, in reference pixels.
EMAIL_BOX = (540, 1075)
PASSWORD_BOX = (540, 1182)
EMAIL_BUTTON = (540, 1298)
# The notice's gold title, its green OK button, and a place on that green beside the letters.
NOTICE_TITLE = (140, 690, 940, 750)
NOTICE_OK = (540, 1180)
NOTICE_OK_GREEN = (400, 1180)


class Server:
    """The real server on a free port of the loopback, with a database in the stage's folder."""

    def __init__(self, stage, program):
        self.database = stage.path("test.db")
        self.log_path = stage.path("server.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([program, "--listen", "127.0.0.1:0", "--database", self.database],
                                        stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + 20
        while not (found := re.search(r"listening on (http://\S+)", self.text())):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise Failure(f"the server did not start:\n{self.text()}")
            time.sleep(0.1)
        self.url = found[1].rstrip("/") + "/"

    def text(self):
        with open(self.log_path) as log:
            return log.read()

    def questions(self):
        """How many times a device has asked whether it is in step."""
        return self.text().count("POST /api/cloud.php 200")

    def cloud(self):
        """The account's copy, read behind the server's back: asking it would take one of the account's sessions."""
        with sqlite3.connect(f"file:{self.database}?mode=ro", uri=True) as db:
            row = db.execute("SELECT profile FROM profiles JOIN email_logins USING (player) WHERE email_key = ?",
                             (EMAIL,)).fetchone()
        return json.loads(row[0]) if row else {}

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.log.close()


class Device(Session):
    """One copy of the game on the data folder of its device."""

    def __init__(self, stage, program, server, name, beside=None):
        self.name = name
        self.data = stage.path(f"data-{name}")
        self.log_path = stage.path(f"{name}.log")
        self.log = open(self.log_path, "a")
        self.game = Game(stage.display, program, self.data, self.log, beside.game if beside else None,
                         ("--document-url", server.url))
        stage.log_path = self.log_path
        left = WINDOW[0] + 40 if name == "B" else 0
        stage.display.run("xdotool", "windowmove", "--sync", self.game.window, str(left), "0")

    def preference(self, key):
        try:
            with open(os.path.join(self.data, "preferences.json")) as file:
                entries = json.load(file)["entries"]
        except (OSError, ValueError):
            return ""
        return next((entry["value"] for entry in entries if entry["key"] == key), "")

    def settled(self):
        """Waits until nothing of the device's is on its way to the cloud."""
        deadline = time.monotonic() + PATIENCE
        while self.preference("tv_unsent") != "":
            if time.monotonic() > deadline:
                raise Failure(f"device {self.name} still had a copy unsent after {PATIENCE} s")
            self.game.frame()
            time.sleep(0.2)

    def sign_in(self):
        game, run = self.game, self.game.display.run
        game.wait_for("the login screen", lambda f: f.count(WHITE, 0, WINDOW[1] // 3) > 300, PATIENCE)
        # What is typed goes to the window that has the keyboard.
        run("xdotool", "windowfocus", "--sync", game.window)
        for box, text in ((EMAIL_BOX, EMAIL), (PASSWORD_BOX, PASSWORD)):
            game.click(box)
            time.sleep(0.6)
            run("xdotool", "type", "--delay", "40", text)
            time.sleep(0.6)
        game.click(EMAIL_BUTTON)
        coins_at_home(game, f"device {self.name}'s home screen after signing in")
        self.settled()

    def come_to_the_front(self, server):
        """Gives the window the keyboard, as a player who comes back to it does, and waits for its question."""
        asked = server.questions()
        self.game.display.run("xdotool", "windowfocus", "--sync", self.game.window)
        deadline = time.monotonic() + PATIENCE
        while server.questions() == asked:
            if time.monotonic() > deadline:
                return False
            self.game.frame()
            time.sleep(0.2)
        return True

    def shown_coins(self):
        return coins_at_home(self.game, f"device {self.name}'s home screen")[1]


def progress(profile):
    return {field: profile.get(field, 0) for field in ("losses", "gamesPlayed", "coins")}


def expect_holds_the_clouds_copy(device, server, played):
    deadline = time.monotonic() + PATIENCE
    while True:
        mine, cloud = progress(json.load(open(os.path.join(device.data, "profile.json")))), progress(server.cloud())
        if cloud["losses"] == played and mine == cloud:
            return
        if time.monotonic() > deadline:
            raise Failure(f"after {played} matches device {device.name} holds {mine} and the cloud {cloud}")
        device.game.frame()
        time.sleep(0.2)


def save_picture(frame, name):
    """The frame as a PNG file in the TAVRIN_SCREENSHOTS folder, when there is one."""
    folder = os.environ.get("TAVRIN_SCREENSHOTS")
    if folder:
        save_png(frame, os.path.join(folder, f"two-devices-{name}.png"))


def shows_notice(frame):
    ok = frame.rgb(*at_reference(NOTICE_OK_GREEN))
    return count_in(frame, NOTICE_TITLE, GOLD_TEXT) > 100 and ok[1] > 130 and ok[1] > ok[0] + 50


def lose_a_match(device):
    resign_a_practice_match(device)
    device.game.click(HOME_BUTTON)


def check(program, server_program):
    with Stage("tavrin-two-devices-") as stage:
        server = Server(stage, server_program)
        try:
            play(stage, program, server)
        finally:
            server.close()
        print("two devices on one account took turns and kept every match, and the one whose match gave way said so")


def play(stage, program, server):
    devices = {"A": Device(stage, program, server, "A")}
    devices["B"] = Device(stage, program, server, "B", beside=devices["A"])
    try:
        for device in devices.values():
            device.sign_in()
        played, last, shown = 0, None, None
        for name in "AABABB":
            device = devices[name]
            if played == 4:
                # Device B starts again after device A has saved.
                device.quit()
                device.log.close()
                devices[name] = device = Device(stage, program, server, name, beside=devices["A"])
            elif device is not last:
                # The player turns to this device's window, which the other one's had taken the keyboard from.
                asked = device.come_to_the_front(server)
                expect_holds_the_clouds_copy(device, server, played)
                if last is not None and device.shown_coins() != shown:
                    raise Failure(f"device {name}'s home screen does not show the coins that device {last.name}'s "
                                  "showed")
                if last is not None and not asked:
                    raise Failure(f"device {name} did not ask the server when its window came to the front")
            lose_a_match(device)
            shown = device.shown_coins()
            device.settled()
            played += 1
            expect_holds_the_clouds_copy(device, server, played)
            last = device

        # Both start a match from one copy; the one that finishes second gives its match up and says so.
        first, second = devices["A"], devices["B"]
        first.come_to_the_front(server)
        expect_holds_the_clouds_copy(first, server, played)
        for device in (first, second):
            started = device.times_logged("Game started!")
            device.game.click(PRACTICE_BUTTON)
            device.logged("Game started!", times=started + 1)
        for device in (first, second):
            device.game.click(SETTINGS_BUTTON)
            device.game.wait_for("the settings", shows_settings, PATIENCE)
            device.game.click(RESIGN_BUTTON)
            device.settled()
        try:
            notice = second.game.wait_for("the notice that the match gave way", shows_notice, PATIENCE)
        except Failure:
            save_picture(second.game.frame(), "without-the-notice")
            raise
        save_picture(notice, "played-on-another-device")
        if shows_notice(first.game.frame()):
            raise Failure("device A, whose match was kept, said that it was not")
        expect_holds_the_clouds_copy(second, server, played + 1)
        second.game.click(NOTICE_OK)
        time.sleep(1)
        if shows_notice(second.game.frame()):
            raise Failure("the notice stayed after OK")
        for device in devices.values():
            device.quit()
    finally:
        for device in devices.values():
            device.game.close()
            device.log.close()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is not built: the two devices test drives the optimised game and server (make build)")
    try:
        check(*sys.argv[1:])
    except (Failure, subprocess.SubprocessError, OSError, ValueError, KeyError) as failure:
        sys.exit(f"FAILED: {failure}")


if __name__ == "__main__":
    main()
