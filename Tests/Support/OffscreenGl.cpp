/*
 * Opens a hidden SDL window with a context for as long as the object lives. Read takes its pixels
 * from whichever context is current, so it has to run before the object goes.
 */
#include "Tests/Support/OffscreenGl.h"

#include <GLES2/gl2.h>

#include <stdexcept>

namespace Tavrin::Tests {

OffscreenGl::OffscreenGl(Engine::Vec2i size) {
    // The hint comes before SDL_Init, which picks the video driver, and the attributes come before
    // the window that is made from them.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        // The destructor does not run when a constructor throws, so the window is released here.
        if (window)
            SDL_DestroyWindow(window);
        throw std::runtime_error(SDL_GetError());
    }
}

OffscreenGl::~OffscreenGl() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

std::vector<Engine::Pixel> OffscreenGl::Read(Engine::Vec2i size) {
    std::vector<Engine::Pixel> pixels(static_cast<std::size_t>(size.x) * size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace Tavrin::Tests
