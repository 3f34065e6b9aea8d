#pragma once

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Random.h"
#include "Engine/Graphics/DrawList.h"
#include "Engine/Graphics/Resources.h"
#include "Engine/Graphics/SpriteLayers.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Preferences.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"
#include "Engine/Ui/UiSystem.h"

namespace Tavrin::Engine {

// The running engine: it owns every system and fixes the order of a frame. A host makes one, posts events to `Input`
// and `Screen`, and calls `Frame` and `Draw` from its loop.
class App {
public:
    // The most game time that one frame may take, so that nothing passes through a wall after a stall.
    static constexpr float LongestFrame = 0.05f;

    App(const HostServices& services, const Window& window, std::uint64_t seed, Scene::Builder buildScene);
    ~App();

    // `elapsed` is the real time since the last frame, in seconds.
    void Frame(float elapsed) { Step(std::min(elapsed, LongestFrame), elapsed); }
    // A frame of any length.
    void Step(float gameSeconds, float realSeconds);

    // Good until the next call.
    const DrawList& Draw();

private:
    Platform platform;
    Log log;
    Random random;
    Time time;
    Screen screen;
    Input input;
    Preferences preferences;
    Resources resources;
    Physics physics;
    SpriteLayers sprites;
    UiSystem ui;
    Scene scene;
    DrawList drawList;
};

} // namespace Tavrin::Engine
