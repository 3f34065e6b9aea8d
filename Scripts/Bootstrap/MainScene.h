#pragma once

namespace Tavrin::Bootstrap {

// Fills the game's one scene. A host hands this to the engine, and needs nothing else from the game.
void BuildMainScene();

} // namespace Tavrin::Bootstrap
