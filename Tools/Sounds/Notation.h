#pragma once

#include "Tools/Sounds/Instruments.h"

#include <string>
#include <string_view>

namespace Tavrin::Sounds {

// The pitch in hertz of a white key, such as "A4".
double Pitch(std::string_view note);

// Who plays a line of notes, and how.
struct Voice {
    Instrument instrument;
    double step; // seconds
    double gain = 1;
};

// Mixes a line of notes into `sound` from time `at`. Each word takes one step: a note such as "C5", a chord such as
// "C4+E4+G4", "-" to hold the word before, or "." to rest.
void Play(Sound& sound, double at, const Voice& voice, const std::string& line);

} // namespace Tavrin::Sounds
