#pragma once

#include "Engine/Foundation/Math.h"
#include "Engine/Graphics/Texture.h"

#include <SDL2/SDL.h>
#include <sanitizer/lsan_interface.h>

#include <cstring>
#include <vector>

namespace Tavrin::Tests {

// An OpenGL ES 2 context that draws into a hidden window of `size`, current while it lives.
class OffscreenGl {
public:
    explicit OffscreenGl(Engine::Vec2i size);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // After another context was used.
    void MakeCurrent() const { SDL_GL_MakeCurrent(window, context); }
    // The window's pixels from its bottom-left corner up to `size`, the rows from the bottom up.
    static std::vector<Engine::Pixel> Read(Engine::Vec2i size);

private:
#ifdef __SANITIZE_ADDRESS__
    // The graphics driver never frees all that it takes.
    __lsan::ScopedDisabler driverLeaks;
#endif
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// Byte for byte.
inline bool SamePixels(const std::vector<Engine::Pixel>& a, const std::vector<Engine::Pixel>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Engine::Pixel)) == 0;
}

} // namespace Tavrin::Tests
