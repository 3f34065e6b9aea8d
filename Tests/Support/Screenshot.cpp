#include "Tests/Support/Screenshot.h"

#include "Hosts/Shared/GlRenderer.h"

#include <SDL2/SDL.h>
#include <sanitizer/lsan_interface.h>
#include <stb/stb_image_write.h>

#include <stdexcept>

namespace Tavrin::Tests {

std::vector<Engine::Pixel> DrawOffscreen(const Engine::DrawList& list, Engine::Vec2i size) {
#ifdef __SANITIZE_ADDRESS__
    // The graphics driver never frees all that it takes.
    const __lsan::ScopedDisabler driverLeaks;
#endif
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        throw std::runtime_error(SDL_GetError());

    Hosts::GlRenderer().Render(list, {{0, 0}, size});
    std::vector<Engine::Pixel> pixels(static_cast<std::size_t>(size.x) * size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return pixels;
}

void SaveScreenshot(const Engine::DrawList& list, Engine::Vec2i size, const std::filesystem::path& file) {
    const std::vector<Engine::Pixel> pixels = DrawOffscreen(list, size);
    std::filesystem::create_directories(file.parent_path());
    stbi_flip_vertically_on_write(1);
    stbi_write_png(file.c_str(), size.x, size.y, sizeof(Engine::Pixel), pixels.data(), 0);
}

} // namespace Tavrin::Tests
