/*
 * Builds each effect by mixing layers into a buffer of fixed length, each at a start in seconds
 * and with a gain. The short ones layer glides and noise, and the two jingles are written as
 * notes. The program sets the loudness afterwards, so the gains here only balance layers against
 * each other.
 */
#include "Tools/Sounds/Effects.h"

#include "Tools/Sounds/Notation.h"

namespace Tavrin::Sounds {

Sound Click() {
    Sound sound(0.08);
    sound.Mix(Glide(420, 760, 0.07), 0);
    sound.Mix(Glide(1500, 1300, 0.025), 0, 0.2);
    return sound;
}

Sound Place() {
    Sound sound(0.3);
    sound.Mix(Glide(330, 110, 0.2), 0);
    sound.Mix(Hiss(1400, 500, 0.08), 0, 0.9);
    sound.Mix(Glide(280, 680, 0.18), 0.05, 0.75);
    return sound;
}

Sound Tick() {
    Sound sound(0.25);
    // Equal ends make a glide that holds its pitch and only dies away.
    sound.Mix(Glide(Pitch("G5"), Pitch("G5"), 0.22), 0);
    sound.Mix(Glide(Pitch("G4"), Pitch("G4"), 0.12), 0, 0.5);
    sound.Mix(Glide(2300, 2100, 0.04), 0, 0.3);
    return sound;
}

Sound Splat() {
    Sound sound(0.3);
    sound.Mix(Glide(520, 130, 0.13), 0, 0.7);
    sound.Mix(Hiss(2200, 400, 0.22), 0, 1.8);
    sound.Mix(Glide(380, 820, 0.07), 0.08, 0.22);
    sound.Mix(Glide(520, 1050, 0.06), 0.16, 0.12);
    return sound;
}

Sound Win() {
    constexpr double Step = 0.08;
    // The last bell note starts at 7 * 0.08 = 0.56 seconds and rings for 0.8, so it ends at 1.36,
    // just inside the buffer.
    Sound sound(1.4);
    Play(sound, 0, {Marimba, Step}, "G4 C5 E5 G5 C6");
    Play(sound, 0, {Horn, Step, 0.22}, ". . . . C4+G4+E5 - - - - - - -");
    Play(sound, 0, {Bell, Step, 0.22}, ". . . . . E6 G6 C7");
    return sound;
}

Sound Lose() {
    constexpr double Step = 0.13;
    Sound sound(1.6);
    Play(sound, 0, {Horn, Step}, "E4 - D4 - C4 - A3 - - - -");
    // Doubles the horn's tune an octave higher, on the same steps.
    Play(sound, 0, {Marimba, Step, 0.35}, "E5 . D5 . C5 . A4");
    Play(sound, 0, {Keys, Step, 0.25}, ". . . . . . A2+E3+C4 - - - -");
    return sound;
}

} // namespace Tavrin::Sounds
