/*
 * Serves sprites and fonts by path through caches in which a failed load is an entry like any
 * other. A new sprite path goes through CutOut, which finds the picture in the index read by the
 * constructor, gets its texture from LoadTexture's cache and cuts the rectangle out, so pictures
 * on one texture share a single decoded copy. Sprites painted in code go to the shared sheet
 * instead.
 */
#include "Engine/Graphics/Resources.h"

#include "Engine/Graphics/BuiltInFont.h"
#include "Engine/Platform/ResourceFiles.h"

#include <algorithm>

namespace Tavrin::Engine {
namespace {

// The entry under `key`, made by `load` the first time, so that a miss is remembered too.
template <class Value, class Load>
const Value& Cached(std::map<std::string, Value>& cache, const std::string& key, Load load) {
    // `load` runs before anything is inserted, so if it throws, nothing is remembered and the next
    // call tries again. References stay valid because a std::map never moves its entries.
    const auto found = cache.find(key);
    return found != cache.end() ? found->second : cache.emplace(key, load()).first->second;
}

} // namespace

void Resources::Picture::Describe(JsonFields& field) {
    field("path", path);
    field("texture", texture);
    field("x", topLeft.x);
    field("y", topLeft.y);
    field("width", size.x);
    field("height", size.y);
    field("pixelsPerUnit", pixelsPerUnit);
    field("border", border);
}

Resources::Resources(ResourceFiles& resourceFiles) : files(resourceFiles), defaultFont(std::string(BuiltInFontData())) {
    // Without a readable index the list is empty, and CutOut then turns down every path.
    index = Json::Read<PictureIndex>(files.Read("Art/pictures.json").value_or("")).value_or(PictureIndex{});
}

const Sprite* Resources::LoadSprite(const std::string& path) {
    const auto& sprite = Cached(Get().sprites, path, [&] { return Get().CutOut(path); });
    return sprite ? &*sprite : nullptr;
}

const Sprite& Resources::CreateSprite(const std::string& name, int side, float pixelsPerUnit,
                                      const std::function<float(Vec2i)>& paint) {
    return Cached(Get().createdSprites, name, [&] {
        Texture picture{{side, side}};
        // Goes row by row from the top: with a side of 4, pixel 6 is painted at {2, 1}.
        for (int i = 0; i < side * side; ++i) {
            // White multiplied by its alpha has the alpha in all four channels: 0.2 gives 51 four
            // times. Clamping first keeps the cast within a byte.
            const auto alpha = static_cast<std::uint8_t>(RoundToInt(255 * Clamp01(paint({i % side, i / side}))));
            picture.pixels.push_back({alpha, alpha, alpha, alpha});
        }
        return Sheet().AddSprite(picture, pixelsPerUnit);
    });
}

const Font* Resources::LoadFont(const std::string& path) {
    return Cached(Get().fonts, path, [&] { return Font::FromTrueType(Get().files.Read(path + ".ttf").value_or("")); })
        .get();
}

std::vector<std::string> Resources::Missing() {
    std::vector<std::string> missing;
    // An empty optional and a null pointer both test false, so one lambda serves all three caches.
    // A sprite whose texture failed to load adds two entries, its own path and the texture's.
    const auto addMissing = [&](const auto& cache) {
        for (const auto& [path, found] : cache) {
            if (!found)
                missing.push_back(path);
        }
    };
    addMissing(Get().sprites);
    addMissing(Get().textures);
    addMissing(Get().fonts);
    return missing;
}

std::optional<Sprite> Resources::CutOut(const std::string& path) {
    const auto picture = std::find_if(index.pictures.begin(), index.pictures.end(),
                                      [&](const Picture& candidate) { return candidate.path == path; });
    // The scale is divided by below, so zero must not get through.
    if (picture == index.pictures.end() || picture->pixelsPerUnit <= 0.0f)
        return std::nullopt;
    const Texture* texture = LoadTexture(picture->texture);
    if (!texture)
        return std::nullopt;
    for (const int axis : {0, 1}) {
        // Subtracting the corner, already known not to be negative, avoids the overflow that
        // adding it to a huge size could cause. On a texture 256 wide, a picture at x = 200 may be
        // at most 56 wide.
        if (picture->topLeft[axis] < 0 || picture->size[axis] <= 0 ||
            picture->size[axis] > texture->size[axis] - picture->topLeft[axis])
            return std::nullopt;
    }
    Sprite sprite = Sprite::Cut(*texture, picture->topLeft, picture->size, picture->pixelsPerUnit);
    // The index gives the border in pixels: 12 at 100 pixels per unit becomes 0.12.
    sprite.border = picture->border / picture->pixelsPerUnit;
    // Filtering may read beyond the picture into its neighbours on the texture, so only a wholly opaque one will do.
    sprite.isOpaque = texture->isOpaque;
    return sprite;
}

const Texture* Resources::LoadTexture(const std::string& path) {
    const auto& texture = Cached(textures, path, [&] { return Texture::FromPng(files.Read(path).value_or("")); });
    return texture ? &*texture : nullptr;
}

} // namespace Tavrin::Engine
