#pragma once

namespace Tavrin::Bootstrap {

// Fills the game's one scene. A host hands this to the engine, and needs nothing else from the game.
void BuildMainScene();

// What the game keeps across the reloads of its scene belongs to one run of it: this begins it afresh, as a new process
// would, with the files read anew and nothing under way. The scene's first build calls it; so do tests that run the
// game's services without the scene.
void BeginRun();

} // namespace Tavrin::Bootstrap
