// Packs rendered pictures into textures, and writes the index by which the game finds them. Run by the build.
#include "Tools/Atlas/Packing.h"

#include <fmt/format.h>
#include <fmt/os.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace Tavrin::Atlas {
namespace {

using PicturesByTexture = std::map<std::string, std::vector<Picture>>;

// A row holds a name, a texture, pixels per unit and a border, parted by blanks: "coin ui 100 0"
// loads coin.png from the folder and files it under "ui". Textures come out sorted by name, while
// the pictures of each keep the table's order, in which they are packed.
PicturesByTexture LoadPictures(const std::string& tableFile, const std::string& folder) {
    std::ifstream table(tableFile);
    if (!table)
        throw std::runtime_error("cannot read " + tableFile);

    PicturesByTexture textures;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line.starts_with('#'))
            continue;
        std::string name;
        std::string texture;
        float pixelsPerUnit = 0.0f;
        int border = 0;
        // A missing or unreadable field fails the whole chain, so a row of three fields throws.
        // Text after the fourth is ignored.
        if (!(std::istringstream(line) >> name >> texture >> pixelsPerUnit >> border))
            throw std::runtime_error("not a row of the table: " + line);
        textures[texture].push_back({name, Image::Load(fmt::format("{}/{}.png", folder, name)), pixelsPerUnit, border});
    }
    return textures;
}

// The position is the one that Pack wrote into the picture, so packing has to come first. Doubled
// braces print as single ones.
std::string IndexEntry(const Picture& picture, const std::string& texture) {
    return fmt::format(R"({{"path":"Art/{}","texture":"Art/{}.png","x":{},"y":{},"width":{},"height":{},)"
                       R"("pixelsPerUnit":{:.1f},"border":{}}})",
                       picture.name, texture, picture.x, picture.y, picture.image.Width(), picture.image.Height(),
                       picture.pixelsPerUnit, picture.border);
}

void BuildTextures(const std::string& tableFile, const std::string& folder, const std::string& indexFile) {
    std::vector<std::string> entries;
    // The pictures are not const, because Pack stores their corners in them for the index entries
    // below.
    for (auto& [texture, pictures] : LoadPictures(tableFile, folder)) {
        Pack(pictures).Save(fmt::format("{}/{}.png", folder, texture));
        for (const Picture& picture : pictures)
            entries.push_back(IndexEntry(picture, texture));
    }
    // Opened only once every texture is saved, so a failure before that leaves an earlier index as
    // it was.
    auto index = fmt::output_file(indexFile);
    index.print("{{\"pictures\":[\n{}\n]}}\n", fmt::join(entries, ",\n"));
    // Closing by hand lets a failed write reach main as an exception.
    index.close();
}

} // namespace
} // namespace Tavrin::Atlas

int main(int argc, char** argv) {
    if (argc != 4) {
        fmt::print(stderr, "Usage: tavrin-atlas TABLE FOLDER INDEX\n"
                           "Reads the pictures of TABLE from FOLDER, writes their textures there, and writes INDEX.\n");
        // Wrong usage returns 2, and a failed build returns 1.
        return 2;
    }
    try {
        Tavrin::Atlas::BuildTextures(argv[1], argv[2], argv[3]);
    } catch (const std::exception& error) {
        fmt::print(stderr, "tavrin-atlas: {}\n", error.what());
        return 1;
    }
}
