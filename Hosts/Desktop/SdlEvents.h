#pragma once

#include "Engine/Platform/InputEvent.h"

#include <SDL2/SDL_events.h>

#include <optional>

namespace Tavrin::Hosts {

// A window's size in SDL's points and in pixels.
struct WindowSize {
    Engine::Vec2 points;
    Engine::Vec2 pixels;
};

// What one of SDL's events means to the game, if anything.
std::optional<Engine::InputEvent> Translate(const SDL_Event& event, const WindowSize& window);

} // namespace Tavrin::Hosts
