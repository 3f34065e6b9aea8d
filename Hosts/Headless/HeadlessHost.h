#pragma once

#include "Engine/App/App.h"
#include "Hosts/Headless/MemoryStorage.h"
#include "Hosts/Headless/Recorder.h"
#include "Hosts/Headless/ScriptedDevice.h"
#include "Hosts/Headless/ScriptedHttp.h"
#include "Hosts/Shared/FolderResources.h"

#include <functional>
#include <memory>

namespace Tavrin::Hosts {

// Runs the engine without a window, a clock or a network, for tests and benchmarks. Set its fields, call `Start`, then
// play it: time moves only when a script steps it, and the same seed and script give the same run.
class HeadlessHost {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;

    HeadlessHost();

    void Start(Engine::Scene::Builder buildScene);
    // Ends the app as quitting does.
    void Stop() { app.reset(); }

    // One frame of any length.
    void Step(float seconds = FrameTime) { app->Step(seconds, seconds); }
    // One frame as a real host runs it after standing still for this long.
    void Stall(float seconds) { app->Frame(seconds); }
    // As many frames as fill the time, each as a real host runs it: ordinary ones by default, or those of a slower
    // device.
    void RunFor(float seconds, float frameTime = FrameTime);
    // Steps until the condition holds. False when it still does not after `limitSeconds`.
    bool RunUntil(const std::function<bool()>& condition, float limitSeconds);
    const Engine::DrawList& Draw() { return app->Draw(); }

    // These only post an event, for the next frame. Positions are screen pixels from the bottom-left corner.
    static void Finger(Engine::PointerEvent::Action action, Engine::Vec2 position, int finger = 0);
    static void Mouse(Engine::PointerEvent::Action action, Engine::Vec2 position);

    // These run the frames that they need.
    void Tap(Engine::Vec2 position);
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int frames = 10);
    void Wheel(Engine::Vec2 position, float notches);
    void Type(std::string text);
    void Press(Engine::EditKey key);

    Engine::Window window;
    std::uint64_t seed = 1;
    ScriptedDevice device;
    MemoryStorage storage;
    ScriptedHttp http;
    Recorder recorder;
    FolderResources resources;

    // Point one of these elsewhere before `Start` to use a real or a special one instead.
    Engine::Storage* storageInUse = &storage;
    Engine::HttpTransport* httpInUse = &http;
    Engine::ResourceFiles* resourcesInUse = &resources;
    Engine::AdSdk* adSdk = nullptr;

private:
    std::unique_ptr<Engine::App> app;
};

} // namespace Tavrin::Hosts
