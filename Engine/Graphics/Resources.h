#pragma once

#include "Engine/Foundation/Json.h"
#include "Engine/Foundation/Service.h"
#include "Engine/Graphics/SharedSheet.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tavrin::Engine {

class ResourceFiles;

// Pictures and fonts by path. Each is loaded on first use and kept for as long as the app runs, so a plain pointer to
// one never dangles. Every resource is optional: a missing or damaged one is simply absent.
class Resources : public Service<Resources> {
public:
    explicit Resources(ResourceFiles& resourceFiles);

    // A path such as "Art/ui/panel".
    static const Sprite* LoadSprite(const std::string& path);
    // A small sprite that is drawn in code. `paint` gives the alpha of each white pixel, and is used only the first
    // time that the name is asked for.
    static const Sprite& CreateSprite(const std::string& name, int side, float pixelsPerUnit,
                                      const std::function<float(Vec2i)>& paint);

    // A path such as "Fonts/Baloo2-ExtraBold".
    static const Font* LoadFont(const std::string& path);
    // Built in, and used for every character that another font lacks.
    static const Font& DefaultFont() { return Get().defaultFont; }

    static SharedSheet& Sheet() { return Get().sheet; }

    // Every picture, texture and font asked for so far that was missing or damaged, by path.
    static std::vector<std::string> Missing();

private:
    // Where the build put one picture.
    struct Picture {
        std::string path;
        std::string texture;
        Vec2i topLeft{0, 0};
        Vec2i size{0, 0};
        float pixelsPerUnit = 0.0f;
        float border = 0.0f;

        void Describe(JsonFields& field);
    };

    struct PictureIndex {
        std::vector<Picture> pictures;

        void Describe(JsonFields& field) { field("pictures", pictures); }
    };

    std::optional<Sprite> CutOut(const std::string& path);
    const Texture* LoadTexture(const std::string& path);

    ResourceFiles& files;
    PictureIndex index;
    SharedSheet sheet;
    Font defaultFont;
    std::map<std::string, std::optional<Texture>> textures;
    std::map<std::string, std::optional<Sprite>> sprites;
    std::map<std::string, Sprite> createdSprites;
    std::map<std::string, std::unique_ptr<Font>> fonts;
};

} // namespace Tavrin::Engine
