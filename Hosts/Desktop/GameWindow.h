#pragma once

#include "Engine/Graphics/DrawList.h"
#include "Engine/Platform/Screen.h"
#include "Hosts/Shared/GlRenderer.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace Tavrin::Hosts {

// The resizable window, with its OpenGL ES context and the renderer that draws in it.
class GameWindow {
public:
    // Without a size, a portrait window that fits the display. Throws when there is no display or no OpenGL ES 2.
    explicit GameWindow(std::optional<Engine::Vec2i> size);

    void SetIcon(std::string_view png);

    Engine::Window Surface() const;
    // The size in the units of SDL's events. On a high-density display each of them is several pixels.
    Engine::Vec2 SizeInPoints() const;
    std::chrono::duration<double> RefreshPeriod() const;

    // Waits for the display's refresh, where the driver can.
    void Present(const Engine::DrawList& list);

private:
    struct Video {
        Video();
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
        ~Video() { SDL_Quit(); }
    };

    Video video;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window;
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context;
    GlRenderer renderer;
};

} // namespace Tavrin::Hosts
