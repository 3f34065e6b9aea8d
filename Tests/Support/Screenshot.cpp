/*
 * Gives each drawn frame a context of its own, copies the pixels out before that context goes, and
 * writes PNGs from such copies.
 */
#include "Tests/Support/Screenshot.h"

#include "Hosts/Shared/GlRenderer.h"
#include "Tests/Support/OffscreenGl.h"

#include <stb/stb_image_write.h>

namespace Tavrin::Tests {

std::vector<Engine::Pixel> DrawOffscreen(const Engine::DrawList& list, Engine::Vec2i size) {
    const OffscreenGl context(size);
    // The temporary renderer comes and goes within this statement, while the context is still
    // current.
    Hosts::GlRenderer().Render(list, {{0, 0}, size});
    return OffscreenGl::Read(size);
}

void SaveScreenshot(const Engine::DrawList& list, Engine::Vec2i size, const std::filesystem::path& file) {
    SavePixels(DrawOffscreen(list, size), size, file);
}

void SavePixels(const std::vector<Engine::Pixel>& pixels, Engine::Vec2i size, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    // PNG rows run from the top down, so they are flipped. This is a global setting of stb and
    // stays on.
    stbi_flip_vertically_on_write(1);
    stbi_write_png(file.c_str(), size.x, size.y, sizeof(Engine::Pixel), pixels.data(), 0);
}

} // namespace Tavrin::Tests
