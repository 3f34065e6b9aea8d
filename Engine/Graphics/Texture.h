#pragma once

#include "Engine/Foundation/Math.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Tavrin::Engine {

// One pixel, with its colour already multiplied by its alpha so that filtering leaves no dark fringes.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// A picture in memory, top row first. The renderer keeps a copy on the graphics card and can make it again from this.
struct Texture {
    // Nothing when the data is damaged. For shipped files only: the decoder is not hardened against hostile ones.
    static std::optional<Texture> FromPng(std::string_view png);

    Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.x + x]; }

    Vec2i size{0, 0};
    std::vector<Pixel> pixels;
    int revision = 0;      // Raised by whoever changes the pixels.
    bool isOpaque = false; // Every pixel has full alpha, as a decoded file has found.
};

} // namespace Tavrin::Engine
