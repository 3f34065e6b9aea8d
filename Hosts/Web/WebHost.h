#pragma once

#include "Engine/App/App.h"
#include "Hosts/Shared/GlRenderer.h"
#include "Hosts/Shared/OpenAlAudio.h"
#include "Hosts/Web/PageHttp.h"
#include "Hosts/Web/PageServices.h"
#include "Hosts/Web/PageStorage.h"

#include <optional>

namespace Tavrin::Hosts {

// Runs the engine in a web page. The page owns the loop and the events, and calls in through Bindings.cpp; the host
// calls out to it for whatever needs the browser.
class WebHost {
public:
    // `page` is the `Page` of Resources/Site/page.js, whose canvas must have a WebGL context already.
    WebHost(const emscripten::val& page, const Engine::Window& window, Engine::Scene::Builder buildScene);

    void Frame(float elapsed) { app.Frame(elapsed); }
    void Draw();
    void Resize(const Engine::Window& window);

    // Forgets all that was uploaded to a lost WebGL context. The next `Draw` starts afresh.
    void LoseGraphics() { renderer.reset(); }

private:
    PageServices services;
    PageStorage storage;
    PageHttp http;
    OpenAlAudio audio;
    std::optional<GlRenderer> renderer;
    Engine::App app;
};

} // namespace Tavrin::Hosts
