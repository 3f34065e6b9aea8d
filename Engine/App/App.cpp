#include "Engine/App/App.h"

#include "Engine/Graphics/Camera.h"
#include "Engine/Platform/HttpTransport.h"

namespace Tavrin::Engine {

App::App(const HostServices& services, const Window& window, std::uint64_t seed, Scene::Builder buildScene)
    : platform(services), log(services.log), random(seed), screen(window), preferences(services.storage),
      resources(services.resourceFiles) {
    scene.Load(std::move(buildScene));
}

App::~App() {
    scene.Unload();
}

void App::Step(float gameSeconds, float realSeconds) {
    time.BeginFrame(gameSeconds, realSeconds);
    input.BeginFrame();
    platform.http.Poll();
    ui.Dispatch();
    scene.RunStartSteps();
    scene.RunFrameSteps(Time::Delta());
    scene.RunRoutines();
    physics.ReportTriggers();
    scene.RunAfterFrameSteps();
    scene.EndFrame();
}

const DrawList& App::Draw() {
    const Camera* camera = Camera::Main();
    drawList.Begin(Resources::Sheet().GetTexture(), camera ? camera->backgroundColor : Color{0, 0, 0, 1});
    if (camera)
        sprites.Draw(*camera, drawList);
    ui.Draw(drawList);
    return drawList;
}

} // namespace Tavrin::Engine
