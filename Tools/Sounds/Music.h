#pragma once

#include "Tools/Sounds/Sound.h"

namespace Tavrin::Sounds {

// The loop: sixteen bouncy bars in C major. A marimba has the tune for eight and a whistle answers for eight, over a
// bass, off-beat chords and light drums. The last bar leads back into the first.
Sound Music();

} // namespace Tavrin::Sounds
