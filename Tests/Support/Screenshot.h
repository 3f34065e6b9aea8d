#pragma once

#include "Engine/Graphics/DrawList.h"
#include "Engine/Graphics/Texture.h"

#include <filesystem>
#include <vector>

namespace Tavrin::Tests {

// Draws a frame off screen with the game's own renderer. The rows run from the bottom up, as screen positions do.
std::vector<Engine::Pixel> DrawOffscreen(const Engine::DrawList& list, Engine::Vec2i size);

// The same frame, saved as a PNG.
void SaveScreenshot(const Engine::DrawList& list, Engine::Vec2i size, const std::filesystem::path& file);
// Pixels read from a window, rows from the bottom up, saved as a PNG.
void SavePixels(const std::vector<Engine::Pixel>& pixels, Engine::Vec2i size, const std::filesystem::path& file);

} // namespace Tavrin::Tests
