#!/usr/bin/env python3
"""Listens to the real desktop game: its sound goes to a wave file instead of a sound card.

In a virtual X display and a fresh data folder it signs in as a guest (a click and a fanfare, before any music),
starts a practice match (the music comes in and never stops), then turns the sound off in the settings and plays
on, which must be silent. The wave file grows as the game plays, so its length at each step marks the moment.
Usage: sound_test.py PATH-TO-tavrin-arena
"""

import array
import json
import math
import os
import struct
import sys
import time

sys.dont_write_bytecode = True  # leaves no compiled copy of the other window tests in the source tree
from journey_test import PATIENCE, shows_settings
from window_test import WINDOW, Failure, Game, Stage, at_reference, run_test

# Buttons, in pixels of the 1080 x 1920 reference screen from its top-left corner.
GUEST_BUTTON = (540, 1444)
PRACTICE_BUTTON = (540, 1142)
SETTINGS_BUTTON = (1018, 52)
SOUND_BUTTON = (540, 808)
RESUME_BUTTON = (540, 1108)

RATE = 44100
CHANNELS = 2
# A quarter of a second: the longest rest in the music is shorter, and every effect is longer than a few samples.
WINDOW_SECONDS = 0.25
# The quietest quarter second of the music, mixed at its volume, is far louder than this; silence is 0 exactly.
AUDIBLE = 0.002
SILENT = 1e-4
# The music plays for this long before the sound is turned off, more than one beat of the drums.
MUSIC_SECONDS = 6
MUTED_SECONDS = 4

MIXER_SETTINGS = """[general]
drivers=wave
channels=stereo
sample-type=float32
frequency={rate}
[wave]
file={file}
"""


class Recording:
    """The wave file that the game's sound library writes as it plays: 32-bit float samples after a header."""

    def __init__(self, path):
        self.path = path

    def samples(self):
        return os.path.getsize(self.path) // 4 if os.path.exists(self.path) else 0

    def mark(self):
        """The sample that the game is playing now, counted from the start of the file."""
        return self.samples()

    def wait_for_header(self, timeout=10):
        deadline = time.monotonic() + timeout
        while self.samples() * 4 < 1024:
            if time.monotonic() > deadline:
                raise Failure("the game wrote no sound at all")
            time.sleep(0.1)
        with open(self.path, "rb") as wave:
            head = wave.read(1024)
        data = head.find(b"data")
        if not head.startswith(b"RIFF") or data < 0:
            raise Failure("the recording is not a wave file")
        fmt = head.find(b"fmt ")
        channels, rate = struct.unpack("<HI", head[fmt + 10:fmt + 16])
        bits = struct.unpack("<H", head[fmt + 22:fmt + 24])[0]
        if (channels, rate, bits) != (CHANNELS, RATE, 32):
            raise Failure(f"the recording has {channels} channels at {rate} Hz in {bits} bits")
        self.start = (data + 8) // 4

    def levels(self, begin, end):
        """Peak and loudness (root mean square) of each quarter second from one mark to another."""
        with open(self.path, "rb") as wave:
            wave.seek(max(begin, self.start) * 4)
            samples = array.array("f")
            samples.frombytes(wave.read((end - max(begin, self.start)) * 4))
        step = int(WINDOW_SECONDS * RATE) * CHANNELS
        for at in range(0, len(samples) - step + 1, step):
            window = samples[at:at + step]
            yield max(map(abs, window)), math.sqrt(sum(x * x for x in window) / step)


def wait_until(what, condition, game):
    """Waits, drawing frames, until the condition holds: a slow machine takes longer, never fails for it."""
    deadline = time.monotonic() + PATIENCE
    while not condition():
        if time.monotonic() > deadline:
            raise Failure(f"{what} did not happen within {PATIENCE} s")
        game.frame()
        time.sleep(0.1)


def logged(log_path, line):
    with open(log_path) as log:
        return any(entry.strip() == line for entry in log)


def muted(data):
    try:
        with open(os.path.join(data, "preferences.json")) as file:
            entries = json.load(file)["entries"]
    except (OSError, ValueError, KeyError):
        return False
    return any(entry.get("key") == "audio_muted" and entry.get("value") == "1" for entry in entries)


def listen(game, recording, log_path, data):
    game.wait_for("the login screen", lambda f: f.count((245, 245, 245), 0, WINDOW[1] // 3) > 300)
    recording.wait_for_header()
    time.sleep(0.5)
    before_any_sound = recording.mark()
    game.click(GUEST_BUTTON)
    practice = at_reference(PRACTICE_BUTTON)
    game.wait_for("the home screen", lambda f: f.rgb(*practice)[1] > 130)
    # The fanfare of a sign-in is shorter than this.
    time.sleep(2.5)
    signed_in = recording.mark()

    login = list(recording.levels(recording.start, before_any_sound))
    if any(peak > SILENT for peak, _ in login):
        raise Failure("the login screen made a sound before anything was pressed")
    effects = list(recording.levels(before_any_sound, signed_in))
    if not any(loudness > AUDIBLE for _, loudness in effects):
        raise Failure("signing in as a guest made no sound")
    if all(loudness > AUDIBLE for _, loudness in effects):
        raise Failure("something went on sounding after signing in, before any match")

    game.click(PRACTICE_BUTTON)
    wait_until("the match's start", lambda: logged(log_path, "Game started!"), game)
    match_started = recording.mark()
    time.sleep(MUSIC_SECONDS)
    music = list(recording.levels(match_started, recording.mark()))
    quietest = min(loudness for _, loudness in music)
    if quietest <= AUDIBLE:
        raise Failure(f"the music fell silent in the match: a quarter second had a loudness of {quietest:.4f}")

    game.click(SETTINGS_BUTTON)
    game.wait_for("the settings", shows_settings, PATIENCE)
    game.click(SOUND_BUTTON)
    wait_until("turning the sound off", lambda: muted(data), game)
    # What the mixer had already taken in before the sound went off.
    time.sleep(0.5)
    muted_at = recording.mark()
    # Resuming clicks a button, and the battle goes on with its shots and deaths: none of it may be heard.
    game.click(RESUME_BUTTON)
    time.sleep(MUTED_SECONDS)
    loudest = max(peak for peak, _ in recording.levels(muted_at, recording.mark()))
    if loudest > SILENT:
        raise Failure(f"with the sound off the game still played sound, peaking at {loudest:.4f}")

    overall = max(peak for peak, _ in recording.levels(recording.start, muted_at))
    if overall >= 1:
        raise Failure(f"the mix clipped: it peaked at {overall:.3f}")
    print(f"effects before the match, music all through it (quietest {quietest:.4f}, peak {overall:.3f}), "
          "and silence with the sound off")


def check(program):
    with Stage("tavrin-sound-") as stage:
        settings = stage.path("mixer.conf")
        recording = Recording(stage.path("sound.wav"))
        with open(settings, "w") as file:
            file.write(MIXER_SETTINGS.format(rate=RATE, file=recording.path))
        stage.display.game_env["ALSOFT_CONF"] = settings
        with open(stage.log_path, "w") as log:
            game = Game(stage.display, program, stage.path("data"), log)
            try:
                listen(game, recording, stage.log_path, stage.path("data"))
            finally:
                game.close()


def main():
    run_test(check, __doc__, "sound test", (Failure,))


if __name__ == "__main__":
    main()
