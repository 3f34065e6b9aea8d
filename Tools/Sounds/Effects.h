#pragma once

#include "Tools/Sounds/Sound.h"

namespace Tavrin::Sounds {

// A small round pop, low and short enough to be heard all day.
Sound Click();
// A thump and a wet plop.
Sound Place();
// A wooden knock, for the countdown.
Sound Tick();
// A burst of paint, and two drips.
Sound Splat();
// A run up to a bright chord. It greets every reward too, so it is brief.
Sound Win();
// A horn that gives up, kindly.
Sound Lose();

} // namespace Tavrin::Sounds
