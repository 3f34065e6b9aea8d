#pragma once

namespace Tavrin::Core {

// The one way out of a battle.
class MatchTeardown {
public:
    // Forgets the match and reloads the scene at the end of the frame, into the menus or straight into a countdown.
    static void Restart(bool straightToMatch);

    // Read and cleared by the next start-up.
    static inline bool SkipMenuOnce = false;
};

} // namespace Tavrin::Core
