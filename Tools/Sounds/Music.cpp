/*
 * Renders a tune of sixteen bars. Each bar's lead, ripple and chords go into one buffer, and its
 * bass and drums into another. The first is then mixed into the second with echoes, so bass and
 * drums stay dry.
 */
#include "Tools/Sounds/Music.h"

#include "Tools/Sounds/Notation.h"

#include <fmt/format.h>

#include <array>

namespace Tavrin::Sounds {

namespace {

// Seconds, which makes about 115 beats a minute, a bar of 2.08 seconds and a piece of 33.28.
constexpr double Beat = 0.52;
constexpr double Eighth = Beat / 2;
constexpr double Sixteenth = Beat / 4;
constexpr double BarLength = 4 * Beat;

// One bar, in eighths.
struct Bar {
    Instrument lead;
    const char* tune;
    const char* bass;
    // Repeated on the off-beats by Music, not held through the bar.
    const char* chord;
    // Marimba notes behind the whistle.
    const char* ripple = "";
    // The drums close a phrase with a fill.
    bool fill = false;
};

// clang-format off
constexpr std::array<Bar, 16> Score{{
    {Marimba, "E5 .  G5 E5 .  C5 D5 E5", "C3 - . C3 G2 . C3 B2", "G3+C4+E4"},
    {Marimba, "A4 .  .  C5 E5 .  D5 C5", "A2 - . A2 E2 . A2 G2", "A3+C4+E4"},
    {Marimba, "A4 .  C5 A4 .  F5 E5 C5", "F2 - . F2 C3 . A2 F2", "A3+C4+F4"},
    {Marimba, "D5 .  .  .  G4 A4 B4 D5", "G2 - . G2 D3 . G2 B2", "G3+B3+D4"},
    {Marimba, "E5 .  G5 E5 .  C5 D5 E5", "C3 - . C3 G2 . C3 B2", "G3+C4+E4"},
    {Marimba, "A5 .  .  G5 E5 .  D5 C5", "A2 - . A2 E2 . A2 F2", "A3+C4+E4"},
    {Marimba, "D5 .  F5 D5 .  B4 G4 D5", "G2 - . G2 D3 . G2 B2", "G3+B3+F4"},
    {Marimba, "C5 .  .  .  .  C5 E5 G5", "C3 - . G2 C3 . G2 E2", "G3+C4+E4", "", true},

    {Whistle, "A5 -  -  G5 F5 -  C5 - ", "F2 - . F2 C3 . A2 F2", "A3+C4+F4", "F4 A4 C5 A4 F4 A4 F4 A4"},
    {Whistle, "D5 -  -  E5 G5 -  -  . ", "G2 - . G2 D3 . B2 G2", "G3+B3+D4", "G4 B4 G4 B4 G4 B4 D5 B4"},
    {Whistle, "G5 -  -  E5 B4 -  D5 - ", "E2 - . E2 B2 . E2 G2", "G3+B3+E4", "E4 G4 B4 G4 E4 G4 B4 G4"},
    {Whistle, "C5 -  -  D5 E5 -  -  . ", "A2 - . A2 E3 . A2 G2", "A3+C4+E4", "A4 E4 A4 E4 A4 C5 A4 C5"},
    {Whistle, "A5 -  -  G5 F5 -  A5 - ", "F2 - . F2 C3 . A2 F2", "A3+C4+F4", "F4 A4 C5 A4 F4 A4 C5 A4"},
    {Whistle, "C6 -  -  A5 G5 -  E5 - ", "E2 - . E2 G2 . C3 E3", "G3+C4+E4", "G4 C5 E5 C5 G4 C5 G4 C5"},
    {Whistle, "F5 -  E5 D5 -  A4 C5 - ", "D3 - . D3 A2 . D3 A2", "A3+C4+F4", "F4 A4 F4 A4 F4 D4 F4 A4"},
    {Whistle, "D5 -  -  -  -  .  .  . ", "G2 - . G2 G2 . A2 B2", "G3+B3+D4", "G4 B4 .  .  G4 A4 B4 D5", true},
}};
// clang-format on

// Each character of `pattern` is a sixteenth: "X" a hit, "x" a softer one, "." a rest.
void Drum(Sound& sound, double at, const Sound& hit, double gain, std::string_view pattern) {
    // Every second sixteenth comes late by 0.18 of its length, about 0.023 seconds. The hit at
    // index 7 thus falls at 7 * 0.13 + 0.023 = 0.933 seconds into the bar.
    constexpr double Swing = 0.18 * Sixteenth;
    for (int i = 0; i < static_cast<int>(pattern.size()); ++i)
        if (pattern[i] != '.')
            sound.Mix(hit, at + i * Sixteenth + i % 2 * Swing, pattern[i] == 'X' ? gain : 0.45 * gain);
}

// Each pattern has sixteen characters, one bar. A shorter one would leave the bar's end silent,
// and a longer one would run into the next bar.
void PlayDrums(Sound& sound, double at, bool fill) {
    // Noise with a short falling tone beneath it, made once and mixed in at each hit.
    Sound snare = Hiss(2400, 1500, 0.13);
    snare.Mix(Glide(300, 190, 0.08), 0, 0.6);

    Drum(sound, at, Glide(190, 55, 0.16), 0.7, "X.....x.X.......");
    // The fill puts a hit on all four sixteenths of the last beat, in place of a single one.
    Drum(sound, at, snare, 0.55, fill ? "....X.....x.XxXx" : "....X.......X...");
    Drum(sound, at, Hiss(5200, 5000, 0.05), 0.11, "x.Xxx.Xxx.Xxx.Xx");
    // Outside a fill the one soft hit sounds at 0.45 * 0.16 = 0.072.
    Drum(sound, at, Glide(500, 1100, 0.07), 0.16, fill ? ".......X.X......" : "...........x....");
}

// A few early reflections for a room, then two repeats in time with the beat.
void MixWithEcho(Sound& sound, const Sound& dry) {
    struct Echo {
        double delay;
        double gain;
    };
    // The first entry is the dry sound itself, at full gain. The two repeats follow after 0.39 and
    // 0.78 seconds, and a negative gain turns the wave upside down.
    constexpr std::array<Echo, 6> Echoes{
        {{0, 1}, {0.031, 0.1}, {0.053, -0.08}, {0.089, 0.06}, {3 * Sixteenth, 0.16}, {6 * Sixteenth, 0.05}}};
    for (const Echo& echo : Echoes)
        sound.Mix(dry, echo.delay, echo.gain);
}

} // namespace

Sound Music() {
    Sound music(Score.size() * BarLength);
    Sound melody(Score.size() * BarLength);
    double at = 0;
    for (const Bar& bar : Score) {
        // The gain goes by the instrument: the whistle is mixed at less than half the marimba's
        // level.
        Play(melody, at, {bar.lead, Eighth, bar.lead == Whistle ? 0.33 : 0.7}, bar.tune);
        Play(melody, at, {Marimba, Eighth, 0.2}, bar.ripple);
        // Sixteen steps to the bar, with the chord on the third of every four, which is halfway
        // through each beat.
        Play(melody, at, {Keys, Sixteenth, 0.12}, fmt::format(". . {0} . . . {0} . . . {0} . . . {0} .", bar.chord));
        Play(music, at, {Bass, Eighth, 0.36}, bar.bass);
        PlayDrums(music, at, bar.fill);
        at += BarLength;
    }
    // Mixed once, after the last bar, so that the echoes of one bar carry over into the next.
    MixWithEcho(music, melody);
    return music;
}

} // namespace Tavrin::Sounds
