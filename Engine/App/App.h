#pragma once

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Random.h"
#include "Engine/Graphics/DrawList.h"
#include "Engine/Graphics/Resources.h"
#include "Engine/Graphics/SpriteLayers.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/PendingSaves.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Preferences.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"
#include "Engine/Ui/UiSystem.h"

namespace Tavrin::Engine {

// The running engine: it owns every system and fixes the order of a frame. A host makes one, posts events to `Input`
// and `Screen`, and calls `Frame` and `Draw` from its loop.
//
// A frame reads input, delivers finished requests and dispatches the interface once; then it steps the scene in one
// or more slices, each with its start steps, per-frame steps, routines, trigger reports, after-frame steps and
// destruction, in that order; then it reloads the scene if that was asked for, and the host draws it once. Only the
// first slice sees the frame's presses, releases, wheel and typing, so that a tap is taken once however the frame is
// cut; the later ones see the pointers as a frame without events would. Both clocks are shared out evenly among the
// slices, and input and the interface are handled at the moment of the first, so that each step and each routine
// counts every moment once. The interface alone is told the whole frame's length, over which its pointers moved.
class App {
public:
    // The longest step of game time that the scene takes at once, so that nothing passes through a wall.
    static constexpr float LongestSlice = 0.05f;
    // The most game time that one frame may bring: a longer stall loses the rest, rather than rushing the game on.
    static constexpr float LongestCatchUp = 5 * LongestSlice;

    App(const HostServices& services, const Window& window, std::uint64_t seed, Scene::Builder buildScene);
    ~App();

    // `elapsed` is the real time since the last frame, in seconds. Game time keeps pace with it up to a frame of
    // `LongestCatchUp`, stepped in slices of at most `LongestSlice`; real time is not capped.
    void Frame(float elapsed);
    // A frame of any length, stepped whole.
    void Step(float gameSeconds, float realSeconds) { Run(gameSeconds, realSeconds, 1); }

    // Good until the next call.
    const DrawList& Draw();

private:
    void Run(float gameSeconds, float realSeconds, int slices);
    void RunSlice();

    Platform platform;
    Log log;
    Random random;
    Time time;
    Screen screen;
    Input input;
    PendingSaves pendingSaves;
    Preferences preferences;
    Resources resources;
    Physics physics;
    SpriteLayers sprites;
    UiSystem ui;
    Scene scene;
    DrawList drawList;
};

} // namespace Tavrin::Engine
