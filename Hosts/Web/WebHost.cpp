/*
 * Hands the engine app its services from the page, adopts the page's WebGL context and passes what
 * the app draws to a renderer made on demand. `app` is the last member, so the services it is
 * given are built before it and destroyed after it.
 */
#include "Hosts/Web/WebHost.h"

#include "Engine/Ui/InputField.h"

#include <emscripten/html5.h>

#include <random>

namespace Tavrin::Hosts {

WebHost::WebHost(const emscripten::val& page, const Engine::Window& window, Engine::Scene::Builder buildScene)
    : services(page), storage(page), http(page), app({.device = services,
                                                      .log = services,
                                                      .storage = storage,
                                                      .resourceFiles = services,
                                                      .audio = audio,
                                                      .http = http,
                                                      .keyboard = services},
                                                     window, std::random_device()(), std::move(buildScene)) {
    // This adopts the context that the page made, with the page's attributes.
    EmscriptenWebGLContextAttributes attributes;
    // This fills in every attribute, so it has to come before any is set by hand.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.enableExtensionsByDefault = false;
    emscripten_webgl_make_context_current(emscripten_webgl_create_context("canvas", &attributes));
}

void WebHost::Draw() {
    // Made at the first draw, when the context is current, and again after `LoseGraphics` has
    // emptied it.
    if (!renderer)
        renderer.emplace();
    renderer->Render(app.Draw(), Engine::Screen::Viewport());
}

void WebHost::Resize(const Engine::Window& window) {
    Engine::Screen::Resize(window);
    // A resize can move the focused field, so the keyboard is placed again, after the screen has
    // its new size.
    if (const auto& field = Engine::UiSystem::Focused())
        services.PlaceKeyboard(field->Entry().box);
}

} // namespace Tavrin::Hosts
