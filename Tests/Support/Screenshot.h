#pragma once

#include "Engine/Graphics/DrawList.h"

#include <filesystem>

namespace Tavrin::Tests {

// Draws a frame off screen with the game's own renderer and saves it as a PNG.
void SaveScreenshot(const Engine::DrawList& list, Engine::Vec2i size, const std::filesystem::path& file);

} // namespace Tavrin::Tests
