/*
 * Runs the engine's loop. Frame turns the host's elapsed time into capped game time and a slice
 * count, Run does the once-per-frame work and then steps the scene slice by slice, and Draw
 * separately fills the one draw list that it returns by reference.
 */
#include "Engine/App/App.h"

#include "Engine/Graphics/Camera.h"
#include "Engine/Platform/HttpTransport.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Platform/Storage.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::Engine {

App::App(const HostServices& services, const Window& window, std::uint64_t seed, Scene::Builder buildScene)
    : platform(services), log(services.log), random(seed), screen(window), pendingSaves(services.storage),
      preferences(services.storage), resources(services.resourceFiles) {
    scene.Load(std::move(buildScene));
}

App::~App() {
    // Runs before any member is destroyed, so the scene unloads while every system still exists.
    scene.Unload();
}

void App::Frame(float elapsed) {
    // Zero, negative and NaN times all become 0, and 0.3 s is cut to 0.25 s.
    const float gameSeconds = elapsed > 0.0f ? std::min(elapsed, LongestCatchUp) : 0.0f;
    // A hair under a whole number of slices is that number, so that a frame of exactly two slices is not cut in three.
    constexpr float Tolerance = 1e-4f;
    // For 0.12 s, 0.12 / 0.05 = 2.4 rounds up to 3 slices. With no game time, the scene still
    // takes one slice.
    const int slices = std::max(1, static_cast<int>(std::ceil(gameSeconds / LongestSlice - Tolerance)));
    Run(gameSeconds, elapsed, slices);
}

void App::Run(float gameSeconds, float realSeconds, int slices) {
    time.BeginFrame(gameSeconds, realSeconds, slices);
    input.BeginFrame();
    platform.storage.Watch();
    platform.http.Poll();
    pendingSaves.Frame(realSeconds);
    ui.Dispatch(realSeconds);
    for (int slice = 0; slice < slices; ++slice) {
        if (slice > 0) {
            input.ClearEvents();
            time.NextSlice();
        }
        RunSlice();
    }
    scene.EndFrame();
}

void App::RunSlice() {
    scene.RunStartSteps();
    scene.RunFrameSteps(Time::Delta());
    scene.RunRoutines();
    physics.ReportTriggers();
    scene.RunAfterFrameSteps();
    scene.RunDestruction();
}

const DrawList& App::Draw() {
    const Camera* camera = Camera::Main();
    // Without a main camera the background is opaque black and no sprites are drawn, but the
    // interface still is.
    drawList.Begin(Resources::Sheet().GetTexture(), camera ? camera->backgroundColor : Color{0, 0, 0, 1});
    if (camera)
        sprites.Draw(*camera, drawList);
    ui.Draw(drawList);
    drawList.End(Screen::Bounds());
    return drawList;
}

} // namespace Tavrin::Engine
