#include "Hosts/Desktop/GameWindow.h"

#include <stb/stb_image.h>

#include <stdexcept>
#include <string>

namespace Tavrin::Hosts {

using Engine::Vec2i;

namespace {

constexpr const char* Title = "Tavrin Arena";
constexpr int UsualRefreshRate = 60;

template <class T>
T* Required(T* made, const std::string& failure) {
    if (!made)
        throw std::runtime_error(failure + ": " + SDL_GetError());
    return made;
}

// The shape of the window that the game opens.
constexpr Vec2i PortraitShape{9, 16};
// The tenths of the display's height that the window may take: the rest is left for the title bar and the desktop's
// panels.
constexpr int UsableTenths = 9;
// What the window fits when the display cannot be measured.
constexpr SDL_Rect UnmeasuredDisplay{0, 0, 600, 1066};

Vec2i PortraitThatFits() {
    SDL_Rect display = UnmeasuredDisplay;
    SDL_GetDisplayUsableBounds(0, &display);
    const int usableHeight = display.h * UsableTenths / 10;
    const int unit = std::min(display.w / PortraitShape.x, usableHeight / PortraitShape.y);
    return PortraitShape * unit;
}

SDL_Window* OpenWindow(Vec2i size) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    return SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

} // namespace

GameWindow::Video::Video() {
    // Left to itself, SDL would settle for a driver that shows nothing, and would be blurred on a high-density Wayland
    // display. SDL_VIDEODRIVER still overrides this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Closing the window is the game's to answer, as progress may wait to be saved.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no display to open a window on: ") + SDL_GetError());
}

GameWindow::GameWindow(std::optional<Vec2i> size)
    : window(Required(OpenWindow(size.value_or(PortraitThatFits())), "cannot open a window"), SDL_DestroyWindow),
      context(Required(SDL_GL_CreateContext(window.get()), "cannot use OpenGL ES 2"), SDL_GL_DeleteContext) {
    SDL_GL_SetSwapInterval(1);
}

void GameWindow::SetIcon(std::string_view png) {
    constexpr int Channels = 4;
    Vec2i size;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()), &size.x,
                              &size.y, nullptr, Channels),
        stbi_image_free);
    if (!pixels)
        return;
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), size.x, size.y, Channels * 8, size.x * Channels,
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    SDL_SetWindowIcon(window.get(), icon.get());
}

Engine::Window GameWindow::Surface() const {
    Engine::Window surface;
    SDL_GL_GetDrawableSize(window.get(), &surface.size.x, &surface.size.y);
    return surface;
}

Engine::Vec2 GameWindow::SizeInPoints() const {
    Vec2i size;
    SDL_GetWindowSize(window.get(), &size.x, &size.y);
    return glm::max(size, 1);
}

std::chrono::duration<double> GameWindow::RefreshPeriod() const {
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window.get()), &mode);
    return std::chrono::duration<double>(1.0 / (mode.refresh_rate > 0 ? mode.refresh_rate : UsualRefreshRate));
}

void GameWindow::Present(const Engine::DrawList& list) {
    if (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MINIMIZED)
        return;
    renderer.Render(list, Engine::Screen::Viewport());
    SDL_GL_SwapWindow(window.get());
}

} // namespace Tavrin::Hosts
