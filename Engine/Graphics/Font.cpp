/*
 * Checks a TrueType file's table directory and checksums before the font library parses it, then
 * answers glyph queries from the parsed data. `FromTrueType` turns away a file that fails the
 * check or yields no positive line height. The constructor works out the scale from font units to
 * ems, so advances and kerning come back in ems, and only `Rasterize` deals in pixels.
 */
#include "Engine/Graphics/Font.h"

#include <stb/stb_truetype.h>

#include <string_view>

namespace Tavrin::Engine {
namespace {

// Big-endian, and zero past the end, which is how tables are padded.
std::uint32_t WordAt(std::string_view data, std::size_t offset) {
    std::uint32_t word = 0;
    for (std::size_t at = offset; at < offset + 4; ++at)
        word = word << 8 | (at < data.size() ? static_cast<std::uint8_t>(data[at]) : 0u);
    return word;
}

// The font library trusts its input, so a file is used only when every table is whole and matches its checksum.
bool IsIntact(std::string_view data) {
    constexpr std::uint32_t TrueTypeVersion = 0x00010000;
    constexpr std::size_t HeaderSize = 12;
    constexpr std::size_t EntrySize = 16;
    // This word of the "head" table depends on the whole file, and counts as zero in the table's own sum.
    constexpr std::size_t FileChecksumOffset = 8;

    // The table count is the upper half of the word at 4: ten tables end the directory at 12 + 10
    // * 16 = 172.
    const std::size_t directoryEnd = HeaderSize + (WordAt(data, 4) >> 16) * EntrySize;
    if (WordAt(data, 0) != TrueTypeVersion || directoryEnd > data.size())
        return false;
    for (std::size_t entry = HeaderSize; entry < directoryEnd; entry += EntrySize) {
        const std::uint32_t offset = WordAt(data, entry + 8);
        const std::uint32_t length = WordAt(data, entry + 12);
        // Added in 64 bits, so that a huge offset and length cannot wrap round to a small sum.
        if (std::uint64_t{offset} + length > data.size())
            return false;
        const std::string_view table = data.substr(offset, length);
        // Taking the word off beforehand cancels it when the loop adds it; the sum is meant to
        // wrap round.
        std::uint32_t sum = data.substr(entry, 4) == "head" ? 0u - WordAt(table, FileChecksumOffset) : 0u;
        for (std::size_t at = 0; at < table.size(); at += 4)
            sum += WordAt(table, at);
        if (sum != WordAt(data, entry + 4))
            return false;
    }
    return true;
}

} // namespace

struct Font::Face : stbtt_fontinfo {};

std::unique_ptr<Font> Font::FromTrueType(std::string data) {
    if (!IsIntact(data))
        return nullptr;
    auto font = std::make_unique<Font>(std::move(data));
    return font->lineHeight > 0.0f ? std::move(font) : nullptr;
}

// The face points into `bytes`, so the string must stay unchanged for as long as the face is used.
Font::Font(std::string data) : bytes(std::move(data)), face(std::make_unique<Face>()) {
    if (!stbtt_InitFont(face.get(), reinterpret_cast<const unsigned char*>(bytes.data()), 0))
        return;
    int above = 0;
    int below = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(face.get(), &above, &below, &gap);
    emsPerUnit = stbtt_ScaleForMappingEmToPixels(face.get(), 1.0f);
    ascent = static_cast<float>(above) * emsPerUnit;
    // `below` is normally negative: 800, -200 and a gap of 100 at 1000 units to the em give a line
    // height of 1.1.
    lineHeight = static_cast<float>(above - below + gap) * emsPerUnit;
}

Font::~Font() = default;

// Glyph 0 stands for a character that the font lacks.
int Font::GlyphOf(char32_t character) const {
    return stbtt_FindGlyphIndex(face.get(), static_cast<int>(character));
}

float Font::Advance(int glyph) const {
    int advance = 0;
    stbtt_GetGlyphHMetrics(face.get(), glyph, &advance, nullptr);
    return static_cast<float>(advance) * emsPerUnit;
}

float Font::Kerning(int leftGlyph, int rightGlyph) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(face.get(), leftGlyph, rightGlyph)) * emsPerUnit;
}

Font::Bitmap Font::Rasterize(int glyph, float pixelsPerEm) const {
    const float scale = pixelsPerEm * emsPerUnit;
    Bitmap bitmap;
    Vec2i end;
    stbtt_GetGlyphBitmapBox(face.get(), glyph, scale, scale, &bitmap.topLeft.x, &bitmap.topLeft.y, &end.x, &end.y);
    bitmap.size = end - bitmap.topLeft;
    // A blank such as a space has an empty box, so its coverage stays empty and nothing is drawn.
    bitmap.coverage.resize(static_cast<std::size_t>(bitmap.size.x) * bitmap.size.y);
    if (!bitmap.coverage.empty())
        stbtt_MakeGlyphBitmap(face.get(), bitmap.coverage.data(), bitmap.size.x, bitmap.size.y, bitmap.size.x, scale,
                              scale, glyph);
    return bitmap;
}

} // namespace Tavrin::Engine
