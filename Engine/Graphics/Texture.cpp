/*
 * Decodes a PNG into pixels with premultiplied alpha, and finds out whether the whole picture is
 * opaque.
 */
#include "Engine/Graphics/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <memory>
#include <span>

namespace Tavrin::Engine {
namespace {

constexpr std::uint8_t FullAlpha = 255;

} // namespace

std::optional<Texture> Texture::FromPng(std::string_view png) {
    Texture texture;
    // Asks for four channels whatever the file holds, which matches the layout of Pixel. The
    // pointer frees the decoder's buffer on every way out.
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                              &texture.size.x, &texture.size.y, nullptr, STBI_rgb_alpha),
        stbi_image_free);
    if (!decoded)
        return std::nullopt;

    const auto* straight = reinterpret_cast<const Pixel*>(decoded.get());
    texture.pixels.assign(straight, straight + static_cast<std::size_t>(texture.size.x) * texture.size.y);
    for (Pixel& pixel : texture.pixels) {
        const auto weigh = [alpha = pixel.a](int channel) {
            // Adding 127 rounds to the nearest: 150 at alpha 100 gives 59, where plain division
            // would give 58. Full alpha leaves a channel unchanged.
            return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
        };
        pixel = {weigh(pixel.r), weigh(pixel.g), weigh(pixel.b), pixel.a};
    }
    texture.isOpaque = std::all_of(texture.pixels.begin(), texture.pixels.end(),
                                   [](const Pixel& pixel) { return pixel.a == FullAlpha; });
    return texture;
}

} // namespace Tavrin::Engine
