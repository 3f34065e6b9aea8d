#pragma once

#include "Tools/Sounds/Sound.h"

namespace Tavrin::Sounds {

// Plays one note: its pitch in hertz, and for how many seconds it is held. Struck instruments ring as they will.
using Instrument = Sound (*)(double pitch, double held);

Sound Marimba(double pitch, double held);
Sound Bell(double pitch, double held);
Sound Whistle(double pitch, double held);
Sound Horn(double pitch, double held);
Sound Keys(double pitch, double held);
Sound Bass(double pitch, double held);

// A dying tone that slides from one pitch towards another: a drum on the way down, a bubble on the way up.
Sound Glide(double from, double to, double seconds);

// Dying noise, heard through a band that slides from one pitch to another.
Sound Hiss(double from, double to, double seconds);

} // namespace Tavrin::Sounds
